#!/usr/bin/env bash
# The real program under a real X server (1024x768, 24 bits), driven with the
# keyboard and mouse as a person would: open samples/ball.tgp through the
# open dialog, see its first frame enlarged with the status line, step past
# the last frame and back, and read the file, frame and display information
# boxes. What the program shows is read from the screen (screenshots, OCR)
# and the X server's window list, never from the program's own output.
# Usage: open_and_step.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin

# shellcheck source=lib/ball_sample.bash
source "$here/lib/ball_sample.bash"

# Prints the screen position "x y" of the centre of the first word of the
# window $1 that matches the pattern $2, as OCR reads it.
word_on_screen() {
  local window=$1 pattern=$2 width height left top
  read -r width height left top < <(window_box "$window")
  import -window "$window" "$workdir/words.png" 2>/dev/null || return 1
  convert "$workdir/words.png" -colorspace Gray -resize 300% "$workdir/words_big.png" 2>/dev/null || return 1
  tesseract "$workdir/words_big.png" - tsv 2>/dev/null |
    awk -F'\t' -v pattern="$pattern" -v left="$left" -v top="$top" '
      $1 == 5 && tolower($12) ~ pattern {
        printf "%d %d\n", left + ($7 + $9 / 2) / 3, top + ($8 + $10 / 2) / 3; found = 1; exit
      }
      END { exit !found }'
}

# Waits for a word matching the pattern $2 in the window $1 and clicks it.
click_word() {
  local x y
  read -r x y < <(wait_until 60 word_on_screen "$1" "$2") || return 1
  xdotool mousemove "$x" "$y" click 1
}

# Clicks the Help menu in the menu bar, then the item holding the word given
# as a pattern, both found on the screen by their text.
choose_help_item() {
  local item=$1 popup
  click_word "$main_window" '^help$' || fail "no Help menu seen in the menu bar"
  popup=$(wait_for_popup) || fail "the Help menu did not open"
  click_word "$popup" "$item" || fail "no item '$item' seen in the Help menu"
}

start_xvfb 24 || skip "Xvfb cannot run here"
start_noxa
main_window=$(wait_for_main_window) || fail "no main window"

open_through_dialog "$sample"
wait_for_frame 1
echo "ok: ball.tgp opened through the dialog; frame 1 of 8 shown at 96 x 96 from the view's corner"

main_window_key space space space space space space space
wait_for_frame 8
main_window_key space
wait_for_frame 1
main_window_key Home
wait_for_frame 8
echo "ok: Space steps to frame 8 and wraps to 1; Home goes back to 8"

choose_help_item '^file$'
check_box 'File info!' 'Name:ball Ext:tgp\|Num frames:8'
choose_help_item '^curent$'
check_box 'Show frame information!' 'Num frames:8\|Current frame:7\|pakFlag:compressed\|X:64\|+Y:64'
main_window_key ctrl+i
check_box 'Noxa DDraw Info!' '^[^|]*DDraw Info[^|]*\|Width:1024\|Height:768\|.*Bitperpix:32'
echo "ok: file, frame and DDraw information boxes read from the screen and closed with Return"

kill -0 "$noxa_pid" 2>/dev/null || fail "the program ended"
