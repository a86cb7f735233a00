# What the benchmarks that show noxa on a screen share: a scratch folder in
# `work`, a private X server, a private session bus if asked, and every
# process they start ended at exit.
# The sourcing script sets `build` first; it may set `noxa_pid` to a program
# it started.

work=""
xvfb_pid=""
bus_pid=""
noxa_pid=""

bench_cleanup() {
  [ -n "$noxa_pid" ] && kill "$noxa_pid" 2>/dev/null && wait "$noxa_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$work"
}

# Checks that noxa, noxatool and each tool named are there, then makes the
# scratch folder.
bench_begin() {
  [ -x "$build/noxa" ] && [ -x "$build/noxatool" ] || { echo "missing noxa or noxatool in $build: build first" >&2; exit 1; }
  local tool
  for tool in Xvfb xdpyinfo convert "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh --tests installs it)" >&2; exit 1; }
  done
  work=$(mktemp -d)
  trap bench_cleanup EXIT
}

# Starts Xvfb on the first free display of $1 to $1 + 9 with a screen of
# $2 (e.g. 1024x768x24) and points DISPLAY at it.
bench_start_display() {
  local n
  for n in $(seq "$1" $(($1 + 9))); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$2" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 400); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && break
      sleep 0.05
    done
    if xdpyinfo -display ":$n" >/dev/null 2>&1; then export DISPLAY=":$n"; return; fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "no X display could be started" >&2
  exit 1
}

# Starts a session bus of its own and points DBUS_SESSION_BUS_ADDRESS at it,
# as a desktop session has one. Without a bus, the toolkit's first use of it
# (whether the desktop shows menus itself) makes libdbus try to launch one,
# a fork and exec that no desktop pays.
bench_start_session_bus() {
  local started
  started=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) ||
    { echo "no session bus could be started" >&2; exit 1; }
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$started")
  bus_pid=$(sed -n 2p <<<"$started")
  export DBUS_SESSION_BUS_ADDRESS
}
