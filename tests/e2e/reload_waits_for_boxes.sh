#!/usr/bin/env bash
# A file on show that another program rewrites while a message box is open:
# the window keeps the frame it had until the box is closed, then reads the
# file once. First under "Noxa DDraw Info!" (Ctrl+I), then under the "Open
# Error!" box of a Reload whose frame cannot be allocated: a second rewrite
# under that box is read only after it closes, with no second box.
# Usage: reload_waits_for_boxes.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin python3

# Writes a TBF picture of $2 x $3 pixels, every one the 5-6-5 word $4, to $1.
write_tbf() {
  python3 - "$@" <<'EOF'
import struct, sys
path, width, height, word = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4], 0)
header = b"TBF\0" + b"\xee\xee" + struct.pack("<h", 0) + b"\xee" * 4 + struct.pack("<hh", width, height)
pixels = struct.pack("<H", word) * (max(width, 0) * max(height, 0) if width * height <= 4096 else 0)
with open(path, "wb") as out:
    out.write(header + pixels)
EOF
}

picture="$workdir/pic.tbf"
# 64 x 64 pictures shown at 96 x 96: 9216 pixels, some under the status line.
shown=8000
absent=2000
red='rgb(248,0,0)' blue='rgb(0,0,248)' yellow='rgb(248,252,0)'

shoot() { import -window "$main_window" "$workdir/shot.png" 2>/dev/null || fail "no screenshot of the main window"; }
colour_count() { count_pixels "$1" 12% "$workdir/shot.png"; }
shows() {
  shoot
  [ "$(colour_count "$1")" -ge "$shown" ]
}
# True while the window shows $1 and none of the colours after it.
shows_only() {
  local want=$1 other
  shift
  shoot
  [ "$(colour_count "$want")" -ge "$shown" ] || { problem="$want is not shown"; return 1; }
  for other in "$@"; do
    [ "$(colour_count "$other")" -lt "$absent" ] || { problem="$other is shown"; return 1; }
  done
}
# Nothing can be waited for while a box holds a change back: the window is
# watched for five seconds, the watch's 150 ms of quiet many times over,
# and must pass the check given all along.
holds_for_a_while() {
  local end=$((SECONDS + 5 * slowdown))
  while [ "$SECONDS" -lt "$end" ]; do
    "$@" || return 1
    sleep 0.2
  done
}
never_shows() {
  shoot
  [ "$(colour_count "$1")" -lt "$absent" ] || { problem="$1 is shown"; return 1; }
}
close_box() {
  local box=$1 width height left top
  read -r width height left top < <(window_box "$box")
  xdotool mousemove $((left + width / 2)) $((top + height / 3))
  press_return "$box"
  wait_until_gone "$box" || fail "the box did not close on Return"
}
open_error_boxes() { xdotool search --onlyvisible --name '^Open Error!$' 2>/dev/null | wc -l; }

write_tbf "$picture" 64 64 0xF800
start_xvfb 24 || skip "Xvfb cannot run here"
start_noxa "$picture"
main_window=$(wait_for_main_window) || fail "no main window"
wait_until 60 shows "$red" || fail "the red picture was not shown"
echo "ok: the red picture is on show"

main_window_key ctrl+i
box=$(wait_for_window_named '^Noxa DDraw Info!$') || fail "no DDraw Info box"
write_tbf "$picture" 64 64 0x001F
holds_for_a_while shows_only "$red" "$blue" || fail "under the DDraw Info box: $problem"
echo "ok: rewritten under the DDraw Info box, the picture stays red while the box is open"
close_box "$box"
wait_until 60 shows_only "$blue" "$red" || fail "after the box closed: $problem"
echo "ok: the box closed, the rewritten file is read and its blue picture shown"

write_tbf "$picture" 32767 32767 0x001F
box=$(wait_for_window_named '^Open Error!$') || fail "no Open Error box for a picture that cannot be allocated"
write_tbf "$picture" 64 64 0xFFE0
holds_for_a_while never_shows "$yellow" || fail "under the Open Error box: $problem"
[ "$(open_error_boxes)" -eq 1 ] || fail "a second Open Error box came up under the first"
echo "ok: rewritten again under the Reload's Open Error box, nothing is read while it is open"
close_box "$box"
wait_until 60 shows_only "$yellow" "$red" "$blue" || fail "after the Open Error box closed: $problem"
[ "$(open_error_boxes)" -eq 0 ] || fail "another Open Error box came up"
kill -0 "$noxa_pid" 2>/dev/null || fail "the program ended"
echo "ok: the box closed, the second rewrite is read once: the yellow picture is shown"
