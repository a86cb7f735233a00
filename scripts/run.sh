#!/usr/bin/env bash
# Installs what the programs need and is missing, builds the viewer and
# noxatool optimised (nothing of the tests) into build-release/, and starts
# the viewer with the arguments given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
"$root/scripts/setup.sh"
# A folder of its own: the tests' build/ keeps its own options and objects.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNOXA_WITH_TESTS=OFF -DNOXA_WITH_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target noxa noxatool
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
Noxa is built ($build/noxa), but there is no display to show its window.
Run it under a virtual X server instead (xvfb-run is in the Debian package xvfb):
  xvfb-run -s '-screen 0 1024x768x24 -noreset' $build/noxa
MSG
  exit 1
fi
exec "$build/noxa" "$@"
