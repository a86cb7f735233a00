#!/usr/bin/env bash
# Installs what the programs and the tests need and is missing, builds
# everything (programs, tests, benchmarks) into build/ and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "$(nproc)"
