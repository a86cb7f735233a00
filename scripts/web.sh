#!/usr/bin/env bash
# Builds the browser page into build-web/site/: the core (the format library
# and the image files without Qt compiled to WebAssembly, with libwebp, giflib,
# libimagequant and zlib built from Debian's source packages) in core/, the
# page beside it, and serves the folder on http://127.0.0.1:8080 (or the
# port given) until Ctrl+C. Installs what the build needs and is missing
# (scripts/setup.sh --web).
#   scripts/web.sh [--build-only | PORT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-web
"$root/scripts/setup.sh" --web
# emscripten's tools run on the machine's Node.js with Debian's modules.
export NODE_PATH=/usr/share/nodejs

"$root/scripts/web-deps.sh" "$out/deps"
mkdir -p "$out/module"
emcmake cmake -S "$root" -B "$out/module" -DNOXA_WEB=ON -DNOXA_WEB_DEPS="$out/deps/prefix" \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG -msimd128" >"$out/module/configure.log" 2>&1 ||
  { cat "$out/module/configure.log" >&2; exit 1; }
cmake --build "$out/module" -j "$(nproc)"

site=$out/site
mkdir -p "$site/core"
cp "$out/module/web/module/noxa_core.js" "$out/module/web/module/noxa_core.wasm" \
   "$root/web/core/worker.js" "$root/web/core/pack_helper.js" "$root/web/core/pack_reader.js" "$root/web/core/client.js" "$site/core/"
echo "web.sh: the page's core is in $site/core"
"$root/scripts/web-site.sh" "$site" "$out/deps"
if [ "${1:-}" = --build-only ]; then exit 0; fi
exec python3 "$root/scripts/web-serve.py" "$site" "${1:-8080}"
