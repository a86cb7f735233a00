#!/usr/bin/env bash
# The real program started as a file manager's "Open With" starts it, with
# samples/ball.tgp on its command line, in a real X server: its caption names
# the file and its first frame is on the screen, read back from a screenshot,
# with no Open in between.
# Usage: open_from_command_line.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin

# shellcheck source=lib/ball_sample.bash
source "$here/lib/ball_sample.bash"

start_xvfb 24 || skip "Xvfb cannot run here"
start_noxa "$sample"
main_window=$(wait_for_main_window) || fail "no main window"
caption=$(xdotool getwindowname "$main_window")
[ "$caption" = "ball.tgp - Noxa" ] || fail "caption is '$caption', want 'ball.tgp - Noxa'"
wait_for_frame 1
echo "ok: noxa ball.tgp shows 'ball.tgp - Noxa' and frame 1 of 8 at 96 x 96 from the view's corner"

main_window_key space space space space space space space
wait_for_frame 8
echo "ok: the file named on the command line steps like one opened with Open"
kill -0 "$noxa_pid" 2>/dev/null || fail "the program ended"
