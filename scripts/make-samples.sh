#!/usr/bin/env bash
# Regenerates the sample files in samples/: draws their pictures, then packs
# them with noxatool as a modder would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build" >/dev/null
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
"$root/build/noxa_make_samples" "$pictures"
pack="$root/build/noxatool pack"
$pack --raw "$pictures/sunset" -o "$root/samples/sunset.tbf"
$pack "$pictures/ball" -o "$root/samples/ball.tgp"
$pack "$pictures/flames" -o "$root/samples/flames.taf"
$pack --video 19 "$pictures/gem" -o "$root/samples/gem.taf"
