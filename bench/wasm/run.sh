#!/usr/bin/env bash
# The decoders in WebAssembly beside the native ones: builds the native
# benchmark (Release, in build-bench/) and its WebAssembly twin
# (decoders_wasm_bench.cpp with em++, in build-web/bench/), runs both, the
# native one with and without NOXA_PORTABLE=1, and prints a table of each
# case's speed and the WebAssembly one's ratio to the native portable loops.
#   bench/wasm/run.sh [repetitions] [rounds]   (5 repetitions of 0.2 s, in 1 round,
#   by default; on a busy machine several rounds take turns with each build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
repetitions=${1:-5}
rounds=${2:-1}
"$root/scripts/setup.sh" --tests --web >/dev/null
# emscripten's tools run on the machine's Node.js with Debian's modules.
export NODE_PATH=/usr/share/nodejs

# Build output is shown only when a build fails.
quietly() { "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }; }

native=$root/build-bench
mkdir -p "$native"
log=$native/bench-build.log
quietly cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DNOXA_WITH_QT=OFF
quietly cmake --build "$native" -j "$(nproc)" --target noxa_bench

# The page's module is built the same way (-msimd128 -mbulk-memory, see CMakeLists.txt);
# -O3 as the native Release build. One file with the module inside, as this
# Node.js cannot load emscripten's separate .wasm on its own.
wasm=$root/build-web/bench
mkdir -p "$wasm"
log=$wasm/build.log
quietly em++ -std=c++20 -O3 -DNDEBUG -msimd128 -mbulk-memory -I "$root/src" -I "$root/tests" \
  "$root"/src/format/*/*.cpp "$root/tests/support/sprite_streams.cpp" "$root/bench/wasm/decoders_wasm_bench.cpp" \
  -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -o "$wasm/decoders_wasm_bench.js"

exec python3 "$root/bench/wasm/compare.py" "$native/bench/noxa_bench" "$wasm/decoders_wasm_bench.js" "$repetitions" "$rounds"
