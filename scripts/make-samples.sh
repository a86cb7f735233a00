#!/usr/bin/env bash
# Regenerates the sample files in samples/ from the pictures the generator draws.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build" >/dev/null
"$root/build/noxa_make_samples" "$root/samples"
