#!/usr/bin/env bash
# The real program on a Wayland compositor (a headless weston), without
# XWayland and with it: the frame on the compositor's screenshot has the
# colours noxatool exports (as TGA: the display's own widening of the
# 16-bit colours) and nothing of the screen shows through (every
# pixel opaque). Where no platform can start (a stale WAYLAND_DISPLAY, no
# XDG_RUNTIME_DIR, no display at all) the program says so in its own words and
# ends with status 1, never with the toolkit's abort.
# Usage: wayland.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
noxatool="${2:?build folder}/noxatool"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
workdir=$(mktemp -d)
weston_pid=""
cleanup() {
  [ -n "$noxa_pid" ] && kill "$noxa_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -n "${NOXA_E2E_KEEP:-}" ]; then echo "kept $workdir"; else rm -rf "$workdir"; fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
for tool in weston weston-screenshooter; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
[ -x "$noxatool" ] || skip "no noxatool at $noxatool"
python=/usr/bin/python3
"$python" -c 'import PIL' 2>/dev/null || skip "$python has no PIL"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland* >/dev/null 2>&1 || skip "Qt's Wayland platform plugin is not installed"

sample="$here/../../samples/sunset.tbf"
"$noxatool" export "$sample" --format tga --frames 0 -o "$workdir/export" --quiet || fail "noxatool export failed"
frame_tga=$(find "$workdir/export" -name '*.tga' | head -n 1)
[ -n "$frame_tga" ] || fail "noxatool wrote no TGA"

runtime="$workdir/run"
mkdir -m 700 "$runtime"

# Starts a headless weston with the options given on the socket noxa-wl;
# waits for the socket.
start_weston() {
  XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --debug --socket=noxa-wl \
    --width=1024 --height=768 "$@" >"$workdir/weston.log" 2>&1 &
  weston_pid=$!
  wait_until 60 test -S "$runtime/noxa-wl" || fail "weston did not start: $(tail -n 5 "$workdir/weston.log")"
}

stop_weston() {
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
  weston_pid=""
  rm -f "$runtime"/noxa-wl*
}

# The program's own words on a screenshot: the frame's colours cover at least
# what the frame shown one and a half times as large covers (less the status
# line over its top), and no pixel of the screen lets anything through.
frame_on_screen() {
  rm -f "$workdir"/wayland-screenshot*.png
  (cd "$workdir" && XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=noxa-wl weston-screenshooter >/dev/null 2>&1) ||
    return 1
  local shot
  shot=$(ls "$workdir"/wayland-screenshot*.png 2>/dev/null | head -n 1)
  [ -n "$shot" ] || return 1
  "$python" - "$shot" "$frame_tga" >"$workdir/problem" 2>&1 <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGBA")
frame = Image.open(sys.argv[2]).convert("RGB")
# The TGA holds the colours as the display shows them: exactly these.
colours = set(frame.getdata())
pixels = list(shot.getdata())
see_through = sum(1 for p in pixels if p[3] != 255)
matching = sum(1 for p in pixels if p[3] == 255 and p[:3] in colours)
want = int(frame.width * frame.height * 2.25 * 0.8)
print(f"{see_through} pixels not opaque; {matching} pixels of the frame's colours, want {want} or more")
sys.exit(0 if see_through == 0 and matching >= want else 1)
PY
}

run_on_wayland() {
  local what=$1
  shift
  env -u DISPLAY HOME="$workdir" XDG_CONFIG_HOME="$workdir/config" XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DISPLAY=noxa-wl XDG_SESSION_TYPE=wayland "$@" "$noxa" "$sample" >"$workdir/noxa.log" 2>&1 &
  noxa_pid=$!
  wait_until 120 frame_on_screen || fail "$what: the frame is not shown opaque ($(cat "$workdir/problem"))"
  program_runs || fail "$what: the program ended"
  stop_noxa
  echo "ok: $what: the frame is on the screen with its colours, opaque"
}

start_weston
run_on_wayland "Wayland without XWayland" env QT_QPA_PLATFORM=wayland
stop_weston

# The X display weston serves through XWayland: the X socket that was not there
# before it started.
new_x_display() {
  local socket
  for socket in /tmp/.X11-unix/X*; do
    grep -qxF "$socket" "$workdir/x_before" || { echo ":${socket##*/X}"; return 0; }
  done
  return 1
}

if command -v Xwayland >/dev/null; then
  ls -d /tmp/.X11-unix/X* >"$workdir/x_before" 2>/dev/null
  start_weston --xwayland
  x_display=$(wait_until 60 new_x_display) || fail "weston serves no X display"
  # Qt picks Wayland by itself in a Wayland session, even with X at hand.
  run_on_wayland "Wayland with XWayland ($x_display)" env DISPLAY="$x_display"
  stop_weston
else
  echo "Xwayland is not installed: the XWayland run is skipped"
fi

# Where no platform can start: the program's own words and status 1.
expect_refusal() {
  local what=$1 words=$2 status
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR HOME="$workdir" "$@" "$noxa" "$sample" \
    >"$workdir/noxa.log" 2>&1
  status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
  grep -qF "Noxa needs a display to show its window" "$workdir/noxa.log" || fail "$what: no message of its own"
  grep -qF "$words" "$workdir/noxa.log" || fail "$what: the message does not say '$words'"
  echo "ok: $what: says so and ends with 1"
}
expect_refusal "stale WAYLAND_DISPLAY" "the Wayland display \"gone-0\" cannot be reached" \
  XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=gone-0 XDG_RUNTIME_DIR="$runtime"
expect_refusal "no XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR is not set" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-0
expect_refusal "no display at all" "DISPLAY is not set" XDG_SESSION_TYPE=wayland
