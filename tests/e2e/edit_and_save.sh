#!/usr/bin/env bash
# Changing the frame set on show with keys and the Edit menu: Delete takes
# the frame on show and the caption gains its star, Ctrl+Z takes the change
# back and the star goes, Duplicate Frame from the Edit menu opened with
# Alt+E, then Ctrl+Shift+S saves the file as noxatool edit writes it from
# the same change. Exit with a change not saved asks first, and Cancel keeps
# the window and the change. Another program's change under a change not
# saved: No to reading it again, then Ctrl+Shift+S asks before replacing it,
# and Cancel (Escape) leaves the other program's file.
# Usage: edit_and_save.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
noxatool="${2:?build folder}/noxatool"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin

# shellcheck source=lib/ball_sample.bash
source "$here/lib/ball_sample.bash"
[ -x "$noxatool" ] || skip "no noxatool at $noxatool"

file="$workdir/ball.tgp"
cp "$sample" "$file"
cp "$sample" "$workdir/by_noxatool.tgp"

caption_is() { [ "$(xdotool getwindowname "$main_window" 2>/dev/null)" = "$1" ]; }
wait_for_caption() { wait_until 60 caption_is "$1" || fail "caption is '$(xdotool getwindowname "$main_window")', want '$1'"; }
counts_frames() {
  shoot_main_window
  grep -qE "/ ?$1 X" <<<"$(status_line_text)"
}
wait_for_count() { wait_until 60 counts_frames "$1" || fail "the status line does not count $1 frames: $(status_line_text)"; }
# The question box that must come up ($2 if none does), reading $1, taken
# down by Escape, its Cancel.
cancel_box() {
  local box
  box=$(wait_for_window_named '^Noxa$') || fail "$2"
  wait_until 60 box_reads "$box" "$1" || fail "the box reads: $(cat "$workdir/box_text")"
  xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
  xdotool key --clearmodifiers Escape
  wait_until_gone "$box" || fail "the box stayed after Escape"
}

start_xvfb 24 || skip "Xvfb cannot run here"
start_noxa "$file"
main_window=$(wait_for_main_window) || fail "no main window"
wait_for_caption "ball.tgp - Noxa"
wait_for_frame 1

main_window_key Delete
wait_for_caption "*ball.tgp - Noxa"
wait_for_count 7
echo "ok: Delete takes the frame on show, and the caption marks the change"

main_window_key ctrl+z
wait_for_caption "ball.tgp - Noxa"
wait_for_frame 1
echo "ok: Ctrl+Z takes the change back, and the caption's mark goes"

main_window_key alt+e
wait_for_popup >/dev/null || fail "Alt+E opened no menu"
xdotool key --clearmodifiers l
wait_for_caption "*ball.tgp - Noxa"
wait_for_count 9
echo "ok: Duplicate Frame from the Edit menu, by its keys, copies the frame on show"

"$noxatool" edit "$workdir/by_noxatool.tgp" --duplicate 0 >/dev/null || fail "noxatool edit failed"
cmp -s "$file" "$sample" || fail "the file changed before a save"
main_window_key ctrl+shift+s
wait_for_caption "ball.tgp - Noxa"
wait_until 60 cmp -s "$file" "$workdir/by_noxatool.tgp" || fail "the saved file differs from what noxatool edit writes"
echo "ok: Ctrl+Shift+S saves the set as noxatool edit writes it from the same change"

main_window_key Delete
wait_for_caption "*ball.tgp - Noxa"
main_window_key ctrl+q
cancel_box 'Save the changes' "Exit with a change not saved asked nothing"
echo "ok: Exit with a change not saved asks first, and Escape cancels"
program_runs || fail "the program ended on Cancel"
wait_for_caption "*ball.tgp - Noxa"
wait_until 60 cmp -s "$file" "$workdir/by_noxatool.tgp" || fail "Cancel wrote the file"
echo "ok: Cancel keeps the window and the change, and writes nothing"

cp "$sample" "$file"  # another program writes the file
cancel_box 'was changed by another program. Read it again' "a change on disk under a change not saved asked nothing"
wait_for_caption "*ball.tgp - Noxa"
main_window_key ctrl+shift+s
cancel_box 'was changed by another program since it was read' "the save over another program's change asked nothing"
wait_for_caption "*ball.tgp - Noxa"
cmp -s "$file" "$sample" || fail "the save wrote over another program's change"
echo "ok: after No to reading it again, a save asks before replacing another program's change; Cancel keeps it"
