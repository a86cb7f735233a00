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
[ -x "$build/noxa" ] && [ -x "$build/noxatool" ] || { echo "missing noxa or noxatool in $build: build first" >&2; exit 1; }
for tool in Xvfb xdpyinfo convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh --tests installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
noxa_pid=""
cleanup() {
  [ -n "$noxa_pid" ] && kill "$noxa_pid" 2>/dev/null && wait "$noxa_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 90 99); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 400); do
    xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    sleep 0.05
  done
  if xdpyinfo -display ":$n" >/dev/null 2>&1; then export DISPLAY=":$n"; break; fi
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "no X display could be started" >&2; exit 1; }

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
