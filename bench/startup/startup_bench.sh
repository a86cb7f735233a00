#!/usr/bin/env bash
# Start-up benchmark: the time from starting `noxa FILE` to the frame's pixels
# being on the X server's screen, beside feh and nsxiv showing the same frame
# as a PNG, in the same run, the same private X server and the same private
# session bus (a desktop has one: see bench_start_session_bus). The screen is
# read from outside each time something is drawn on it
# (bench/startup/first_pixels_probe); the runs of the viewers are interleaved
# so a busy machine slows them alike. Prints each viewer's median, fastest
# and slowest run. Other noxa programs given after RUNS (an older build, say)
# run in the same rounds, as "noxa2", "noxa3"..., so a change is measured
# against what it changed.
# Usage: bench/startup/startup_bench.sh BUILD_DIR [RUNS, default 11] [NOXA_PROGRAM...]
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
runs=${2:-11}
shift $(($# < 2 ? $# : 2))
probe="$build/bench/first_pixels_probe"
[ -x "$probe" ] || { echo "missing $probe: build first" >&2; exit 1; }
# shellcheck source=bench/lib/bench_display.bash
source "$(dirname "$0")/../lib/bench_display.bash"
bench_begin feh nsxiv dbus-daemon
bench_start_display 80 1024x768x24
bench_start_session_bus

# A 320 x 240 frame (shown 1:1 by all three: noxa enlarges only frames of 150
# pixels or less) with a 120 x 120 magenta square, the marker, away from
# noxa's status line. The PNG for feh and nsxiv is the frame exported back.
convert -size 320x240 gradient:'#203080-#e0c040' -fill '#ff00ff' -draw 'rectangle 100,60 219,179' \
  "$work/picture.png"
"$build/noxatool" pack "$work/picture.png" -o "$work/picture.tbf" >/dev/null
"$build/noxatool" export --format png "$work/picture.tbf" -o "$work/export" >/dev/null
png="$work/export/picture.tbf/picture/00.png"
marker=ff00ff
enough=$((120 * 120 * 9 / 10))

# The viewers keep their settings (noxa's recent-file list) here, not in the
# user's home.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

declare -A command=(
  [noxa]="$build/noxa $work/picture.tbf"
  [feh]="feh $png"
  [nsxiv]="nsxiv $png"
)
viewers=(noxa)
for program in "$@"; do
  [ -x "$program" ] || { echo "missing $program" >&2; exit 1; }
  viewers+=("noxa$((${#viewers[@]} + 1))")
  command[${viewers[-1]}]="$program $work/picture.tbf"
  echo "${viewers[-1]}: $program"
done
viewers+=(feh nsxiv)
declare -A times=()
# Each round starts one viewer further along the list, so that none always
# runs right after the same one (whose exit the X server is still tidying).
for run in $(seq "$runs"); do
  for i in "${!viewers[@]}"; do
    viewer=${viewers[(i + run) % ${#viewers[@]}]}
    # shellcheck disable=SC2086
    ms=$("$probe" "$marker" "$enough" 20000 -- ${command[$viewer]}) || { echo "$viewer: $ms" >&2; exit 1; }
    times[$viewer]+="$ms "
  done
done

stats() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{v[NR]=$1} END {printf "%.1f %.1f %.1f\n", v[int((NR+1)/2)], v[1], v[NR]}'; }
printf '%-6s %10s %10s %10s   (ms from start to the frame on the screen, %d runs each)\n' viewer median fastest slowest "$runs"
declare -A median=()
for viewer in "${viewers[@]}"; do
  read -r med low high < <(stats "${times[$viewer]}")
  median[$viewer]=$med
  printf '%-6s %10s %10s %10s\n' "$viewer" "$med" "$low" "$high"
done
awk -v n="${median[noxa]}" -v s="${median[nsxiv]}" -v f="${median[feh]}" \
  'BEGIN {printf "noxa / nsxiv = %.2f (goal: at most 1)   noxa / feh = %.2f (goal: at most 2)\n", n / s, n / f}'
for viewer in "${viewers[@]:1:${#viewers[@]}-3}"; do
  awk -v n="${median[noxa]}" -v o="${median[$viewer]}" -v name="$viewer" 'BEGIN {printf "noxa / %s = %.2f\n", name, n / o}'
done
