#!/usr/bin/env bash
# Quitting benchmark: the time from Ctrl+Q to the end of the noxa process,
# a hundred times over (or as many as asked), each run showing
# samples/ball.tgp with its file watched and its recent-file entry stored;
# every run presses F9 before it quits, so the runs take turns with the frame
# overview shown (its workers under way) and hidden, and every run has a
# docks' layout to keep. Prints the median and the slowest quit, and checks
# that the settings the runs left hold the file and the layout.
# Usage: bench/startup/quit_bench.sh BUILD_DIR [QUITS, default 100]
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
quits=${2:-100}
# shellcheck source=bench/lib/bench_display.bash
source "$(dirname "$0")/../lib/bench_display.bash"
bench_begin xdotool dbus-daemon
bench_start_display 90 1024x768x24
bench_start_session_bus
sample="$(cd "$(dirname "$0")/../.." && pwd)/samples/ball.tgp"
[ -f "$sample" ] || { echo "missing $sample" >&2; exit 1; }

# The settings live here, not in the user's home.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/NOXA.conf"

now_ms() { date +%s%3N; }

# Waits up to 20 s for a visible window of process $1 and prints its id.
window_of() {
  local id
  for _ in $(seq 400); do
    id=$(xdotool search --onlyvisible --pid "$1" --name ' - Noxa$' 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

times=""
for run in $(seq "$quits"); do
  "$build/noxa" "$sample" >/dev/null 2>&1 &
  noxa_pid=$!
  window=$(window_of "$noxa_pid") || { echo "run $run: no window" >&2; exit 1; }
  # Without a window manager the keys go to the window under the pointer,
  # once a click in its view (which takes no mouse input) made it active.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)) click 1
  for _ in $(seq 400); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
    sleep 0.01
  done
  xdotool key F9
  # A person's pause between a key and the next: the overview starts its
  # work, the recent-file entry is being written.
  sleep 0.3
  start=$(now_ms)
  xdotool key ctrl+q
  for _ in $(seq 2000); do
    kill -0 "$noxa_pid" 2>/dev/null || break
    sleep 0.005
  done
  kill -0 "$noxa_pid" 2>/dev/null && { echo "run $run: noxa did not end within 10 s" >&2; exit 1; }
  wait "$noxa_pid" || true
  noxa_pid=""
  times+="$(($(now_ms) - start)) "
done

grep -q "ball.tgp" "$settings" || { echo "the recent-file list lost the file" >&2; exit 1; }
grep -q "^Docks=" "$settings" || { echo "the docks' layout was not kept" >&2; exit 1; }
tr ' ' '\n' <<<"$times" | grep . | sort -n |
  awk -v n="$quits" '{v[NR]=$1} END {printf "quit: median %d ms, slowest %d ms (%d quits; goal: every quit within 300 ms)\n", v[int((NR+1)/2)], v[NR], n}'
