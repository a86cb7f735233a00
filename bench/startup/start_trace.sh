#!/usr/bin/env bash
# Where noxa's start spends its time: runs `noxa FILE` RUNS times on a private
# X server and session bus with NOXA_TRACE_START set to the moment of the
# command, and prints the median time of each step the program tells on
# stderr (milliseconds since the command was started), the median time each
# step took, and the processor time the main thread and the whole process
# spent in it.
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

# Each step by its order among the lines of its run ("window exposed" comes
# more than once); the median of each column over the runs, and how much it
# grew from the step above. A step whose time grew far more than the main
# thread's processor time waited: for the X server, another process, a lock,
# or a processor on a busy machine.
python3 - "$runs" "$work"/run*.txt <<'SUMMARY'
import re, statistics, sys
line_form = re.compile(r"^noxa start: +([0-9.]+) ms  (.*?)(?: \([0-9.]+ ms\))?  "
                       r"\[processor: main thread ([0-9.]+) ms, process ([0-9.]+) ms\]$")
steps = {}
for name in sys.argv[2:]:
    seen = {}
    with open(name) as log:
        for order, text in enumerate(log):
            found = line_form.match(text.rstrip("\n"))
            if not found:
                continue
            step = found.group(2)
            seen[step] = seen.get(step, 0) + 1
            key = f"{step} #{seen[step]}"
            entry = steps.setdefault(key, {"order": order, "values": []})
            entry["order"] = min(entry["order"], order)
            entry["values"].append([float(found.group(i)) for i in (1, 3, 4)])
print(f"{'median':>9} {'step':>9} {'main cpu':>9} {'all cpu':>9}  "
      f"(ms since the command, {sys.argv[1]} runs; step: from the median above; "
      "processor time of the main thread and of the process)")
last = [0.0, 0.0, 0.0]
for key, entry in sorted(steps.items(), key=lambda item: item[1]["order"]):
    median = [statistics.median(v[i] for v in entry["values"]) for i in range(3)]
    grew = [median[i] - last[i] for i in range(3)]
    last = median
    print(f"{median[0]:9.1f} {grew[0]:9.1f} {grew[1]:9.1f} {grew[2]:9.1f}  {key}")
SUMMARY
