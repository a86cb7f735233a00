#!/usr/bin/env bash
# What playing costs: the real noxa on a private Xvfb plays a generated set of
# 640 x 480 frames at 60 frames a second (P, then ] up to the fastest rate),
# and its processor time (user and system, all threads, from /proc) is read
# over SECONDS of playing. Prints the share of one core it took and the
# drawings of its window per second, counted from outside by the X server's
# damage reports (bench/play/drawings_counter), which shows that it played at
# the rate asked: the program reads a file of this size whole when it opens it,
# so its reads no longer tell.
# Usage: bench/play/play_cpu.sh BUILD_DIR [SECONDS, default 10] [RUNS, default 3]
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
counter="$build/bench/drawings_counter"
[ -x "$counter" ] || { echo "missing $counter: build first" >&2; exit 1; }
seconds=${2:-10}
runs=${3:-3}
# shellcheck source=bench/lib/bench_display.bash
source "$(dirname "$0")/../lib/bench_display.bash"
bench_begin xdotool
bench_start_display 70 1280x1024x24

# Eight frames of noise: no run-length coding pays, so each frame is stored
# raw and every step converts all of its 640 x 480 words.
frames=8
mkdir -p "$work/frames"
for i in $(seq 0 $((frames - 1))); do
  convert -size 640x480 xc:gray -seed "$((i + 1))" +noise Random "$work/frames/$i.png"
done
"$build/noxatool" pack "$work/frames" -o "$work/play.tgp" >/dev/null

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ticks=$(getconf CLK_TCK)

# utime + stime of the whole process.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

printf '%4s %12s %16s\n' run "% of a core" "drawings/second"
for run in $(seq "$runs"); do
  "$build/noxa" "$work/play.tgp" >/dev/null 2>&1 &
  noxa_pid=$!
  window=""
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --pid "$noxa_pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "noxa showed no window" >&2; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --clearmodifiers p
  for _ in $(seq 7); do xdotool key --clearmodifiers bracketright; done
  sleep 1
  cpu0=$(cpu_ticks "$noxa_pid") start=$(date +%s%N)
  drawings=$("$counter" "$window" "$seconds")
  cpu1=$(cpu_ticks "$noxa_pid") end=$(date +%s%N)
  kill "$noxa_pid" && wait "$noxa_pid" 2>/dev/null || true
  noxa_pid=""
  awk -v c=$((cpu1 - cpu0)) -v t=$((end - start)) -v hz="$ticks" -v d="$drawings" -v run="$run" \
    'BEGIN { s = t / 1e9; printf "%4d %12.1f %16.1f\n", run, 100 * c / hz / s, d }'
done
