#!/usr/bin/env bash
# Installs what is missing, builds Noxa and starts the viewer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
Noxa is built ($root/build/noxa), but there is no display to show its window.
Run it under a virtual X server instead:
  xvfb-run -s '-screen 0 1024x768x24' $root/build/noxa
MSG
  exit 1
fi
exec "$root/build/noxa" "$@"
