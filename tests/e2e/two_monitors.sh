#!/usr/bin/env bash
# The real program on an X screen of two monitors (RandR monitors in one
# Xvfb screen): a 1024 x 768 one at the left, where the window starts, and a
# 1920 x 1080 one beside it. Moved to the larger monitor and enlarged there,
# the window's view is black to its edges behind the frame, as it is on the
# first; the same when the larger monitor has a scale of its own.
# Usage: two_monitors.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin xrandr
# shellcheck source=lib/ball_sample.bash
source "$here/lib/ball_sample.bash"
python=/usr/bin/python3
"$python" -c 'import PIL' 2>/dev/null || skip "$python has no PIL"

start_xvfb 24 2944x1080 || skip "Xvfb cannot run here"
xrandr --setmonitor small 1024/271x768/203+0+0 screen >/dev/null 2>&1 &&
  xrandr --setmonitor large 1920/508x1080/286+1024+0 none >/dev/null 2>&1 ||
  skip "this Xvfb takes no RandR monitors"
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || skip "this Xvfb keeps one monitor"

# Whether the view is black from below the picture to the window's right
# edge and down to the status bar: down the window's right edge the black
# starts at the view's top and runs to within a status bar of the bottom,
# and every pixel of the view's width below the picture is black.
view_black_to_edges() {
  shoot_main_window
  "$python" - "$workdir/shot.png" >"$workdir/problem" 2>&1 <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
s, width, height = shot.load(), shot.width, shot.height
black = (0, 0, 0)
x = width - 10
top = next((y for y in range(height) if s[x, y] == black), None)
if top is None:
    print(f"window {width}x{height}: no black down its right edge")
    sys.exit(1)
bottom = top
while bottom + 1 < height and s[x, bottom + 1] == black:
    bottom += 1
if bottom < height - 60:
    print(f"window {width}x{height}: the black down its right edge ends at row {bottom}, above the status bar")
    sys.exit(1)
# Below the picture (at most 128 rows here) and the status line over it.
other = sum(1 for y in range(top + 200, bottom + 1) for x in range(width) if s[x, y] != black)
print(f"window {width}x{height}: black from row {top} to {bottom} at its right edge,"
      f" {other} other pixels below the picture")
sys.exit(1 if other else 0)
PY
}

window_at() {
  local width height left top
  read -r width height left top < <(window_box "$main_window")
  [ "$left" -ge "$1" ] && [ "$width" -ge "$2" ] && [ "$height" -ge "$3" ]
}

check_monitors() {
  local what=$1
  shift
  HOME="$workdir" XDG_CONFIG_HOME="$workdir/config" QT_QPA_PLATFORM=xcb env "$@" "$noxa" "$sample" \
    >"$workdir/noxa.log" 2>&1 &
  noxa_pid=$!
  main_window=$(wait_for_main_window) || fail "$what: no main window"
  wait_until 60 view_black_to_edges || fail "$what, on the first monitor: $(cat "$workdir/problem")"
  # No window manager here: the window is moved and sized as X asks.
  xdotool windowmove "$main_window" 1100 20
  xdotool windowsize "$main_window" 1800 1000
  wait_until 60 window_at 1100 1700 900 || fail "$what: the window did not move to the larger monitor"
  wait_until 60 view_black_to_edges || fail "$what, on the larger monitor: $(cat "$workdir/problem")"
  stop_noxa
  echo "ok: $what: the view is black to its edges on the first monitor and moved to the larger"
}

check_monitors "two monitors"
check_monitors "two monitors, the larger at scale 1.5" QT_SCREEN_SCALE_FACTORS="small=1;large=1.5"
