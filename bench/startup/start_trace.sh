#!/usr/bin/env bash
# Where noxa's start spends its time: runs `noxa FILE` RUNS times on a private
# X server with NOXA_TRACE_START set to the moment of the command, and prints
# the median time of each step the program tells on stderr (milliseconds
# since the command was started), and the median time each step took.
# The picture is the one bench/startup/startup_bench.sh shows.
# Usage: bench/startup/start_trace.sh BUILD_DIR [RUNS, default 9]
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
runs=${2:-9}
# shellcheck source=bench/lib/bench_display.bash
source "$(dirname "$0")/../lib/bench_display.bash"
bench_begin dbus-daemon
bench_start_display 90 1024x768x24
bench_start_session_bus

convert -size 320x240 gradient:'#203080-#e0c040' -fill '#ff00ff' -draw 'rectangle 100,60 219,179' \
  "$work/picture.png"
"$build/noxatool" pack "$work/picture.png" -o "$work/picture.tbf" >/dev/null
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The first exposure of the main window paints it with the picture: the
# start is over then. What is told in the next moment is kept as well.
for run in $(seq "$runs"); do
  log="$work/run$run.txt"
  : >"$log"
  NOXA_TRACE_START=$(date +%s%N) "$build/noxa" "$work/picture.tbf" 2>"$log" &
  noxa_pid=$!
  for _ in $(seq 1000); do
    grep -q 'window exposed' "$log" && break
    sleep 0.01
  done
  sleep 0.3
  kill "$noxa_pid" 2>/dev/null && wait "$noxa_pid" 2>/dev/null || true
  noxa_pid=""
done

# Each step by its order among the lines of its run: "window exposed" comes
# more than once.
for file in "$work"/run*.txt; do
  awk '/^noxa start:/ { line = $0; sub(/^noxa start: +/, "", line); ms = line + 0; sub(/^[0-9.]+ ms  /, "", line);
                         sub(/ \([0-9.]+ ms\)$/, "", line); n[line]++; printf "%03d\t%s #%d\t%s\n", NR, line, n[line], ms }' "$file"
done | sort -t$'\t' -k2,2 -k3,3n | awk -F'\t' '
  { order[$2] = (order[$2] == "" || $1 < order[$2]) ? $1 : order[$2]; v[$2, ++c[$2]] = $3 }
  END {
    for (k in c) { m = c[k]; printf "%s\t%s\t%.1f\n", order[k], k, v[k, int((m + 1) / 2)] }
  }' | sort -n | awk -F'\t' -v runs="$runs" '
  BEGIN { printf "%9s %9s  %s\n", "median", "step", "(ms since the command, " runs " runs; step: from the median above)" }
  { step = $3 - last; last = $3; printf "%9.1f %9.1f  %s\n", $3, step, $2 }'
