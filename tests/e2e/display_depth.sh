#!/usr/bin/env bash
# The real program under a real X server at 8, 16 and 24 bits per pixel.
# At 8 bits it must refuse the display with the depth message, then report
# that it could not create the document, and end. At 16 and 24 bits it must
# start and show its window with the status line painted.
# What the program shows is read from the X server (window list, screenshots
# read with OCR), never from the program's own output.
# Usage: display_depth.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
# shellcheck source=lib/x_session.bash
source "$(dirname "${BASH_SOURCE[0]}")/lib/x_session.bash"
x_session_begin

# Whether the window $1 shows the status line of a view with nothing open,
# "Num:1 / 0 X:0 Y:0": its bright and dark green in the screenshot, and its
# text. Says what is missing in `problem`.
shows_status_line() {
  local window=$1 bright dark text
  import -window "$window" "$workdir/shot.png" 2>/dev/null || { problem="no screenshot of the main window"; return 1; }
  bright=$(count_pixels lime 10%)
  dark=$(count_pixels 'rgb(0,128,0)' 10%)
  if ! [ "${bright:-0}" -ge 10 ] || ! [ "${dark:-0}" -ge 5 ]; then
    problem="status line colours not seen (bright green $bright, dark green $dark pixels)"
    return 1
  fi
  text=$(status_line_text)
  grep -qE "Nu.*X:?0" <<<"$text" || { problem="status line text not read (read: $text)"; return 1; }
}

check_status_line() {
  problem=""
  wait_until 60 shows_status_line "$1" || fail "depth $2: $problem"
}

# The text of a window at 8 bits, from the pixel values in the server's frame
# buffer (an XWD file): they are the grey levels Qt drew, whatever the colormap.
framebuffer_window_text() {
  local fb="$workdir/fb/Xvfb_screen0" header_size ncolors width height bytes_per_line
  read -r header_size < <(od -An -tu4 --endian=big -N 4 "$fb")
  read -r width height < <(od -An -tu4 --endian=big -j 16 -N 8 "$fb")
  read -r bytes_per_line < <(od -An -tu4 --endian=big -j 48 -N 4 "$fb")
  read -r ncolors < <(od -An -tu4 --endian=big -j 76 -N 4 "$fb")
  {
    printf 'P5\n%d %d\n255\n' "$bytes_per_line" "$height"
    tail -c +$((header_size + ncolors * 12 + 1)) "$fb" | head -c $((bytes_per_line * height))
  } >"$workdir/screen.pgm"
  convert "$workdir/screen.pgm" -crop "$(window_geometry "$1")" +repage "$workdir/window.png" 2>/dev/null || return 1
  read_text "$workdir/window.png"
}

check_refused_at_8_bits() {
  start_xvfb 8 || skip "Xvfb cannot run here at depth 8"
  xdpyinfo | grep -q "depth of root window: *8 planes" || fail "the X server is not 8 bits deep"
  # Qt paints widgets at 8 bits only on a GrayScale (or TrueColor) visual, not
  # on the default PseudoColor one: the program must ask Qt for one itself.
  xdpyinfo | grep -qE "class: *(GrayScale|TrueColor)" || skip "the 8-bit X server offers no paintable visual"
  start_noxa
  local box
  box=$(wait_for_window_text framebuffer_window_text "only in 16bit color mode") || fail "no depth message at 8 bits"
  [ "$(xdotool getwindowname "$box")" = "NOXA" ] || fail "the depth message is not captioned NOXA"
  # The box as its own colormap shows it (what a window manager installs):
  # the grey levels drawn must be the grey levels shown.
  wait_until 30 box_reads "$box" "only in 16bit color mode" ||
    fail "the depth message cannot be read in the box's own colours (read: $(cat "$workdir/box_text"))"
  [ -z "$(main_window_other_than "$box")" ] || fail "a main window appeared at 8 bits"
  press_return "$box"
  box=$(wait_for_window_text framebuffer_window_text "Failed to create empty document") ||
    fail "no 'Failed to create empty document.' after the depth message"
  press_return "$box"
  wait_for_program_end || fail "the program did not end after refusing the display"
  stop_xvfb
  echo "ok: 8 bits refused with the depth message, then 'Failed to create empty document.', and the program ended"
}

check_starts_at() {
  local depth=$1
  start_xvfb "$depth" || skip "Xvfb cannot run here at depth $depth"
  start_noxa
  local window
  if ! window=$(wait_for_main_window); then
    if ! kill -0 "$noxa_pid" 2>/dev/null; then
      local status=0
      wait "$noxa_pid" || status=$?
      noxa_pid=""
      fail "the program ended with status $status and no main window at depth $depth"
    fi
    fail "no main window at depth $depth"
  fi
  xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "main window not viewable at depth $depth"
  [ -z "$(message_boxes_other_than "$window")" ] || fail "a message box appeared at depth $depth"
  check_status_line "$window" "$depth"
  stop_noxa
  stop_xvfb
  echo "ok: depth $depth starts, shows its window and paints the status line"
}

check_starts_at 24
check_starts_at 16
check_refused_at_8_bits
