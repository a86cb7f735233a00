#!/usr/bin/env bash
# Configures and builds Noxa into build/ (or the folder given as $1), with
# any further cmake settings given; after "--", only the targets named.
#   scripts/build.sh [BUILD [CMAKE_SETTING...] [-- TARGET...]]
# Where ccache is installed (scripts/setup.sh --tests installs it) the
# compilers run through it, with paths taken relative to the checkout, so a
# fresh clone anywhere (as CI's) compiles only what changed since the last
# build of any clone on this machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
settings=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
[ "${1:-}" = -- ] && shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done
if command -v ccache >/dev/null; then
  settings=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache "${settings[@]}")
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
