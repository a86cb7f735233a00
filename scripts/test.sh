#!/usr/bin/env bash
# Installs what the programs and the tests need and is missing, builds
# everything (programs, tests, benchmarks) into build/ and the browser page's
# core into build-web/site/, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests
"$root/scripts/build.sh"
"$root/scripts/web.sh" --build-only
# The browser tests' npm packages, as the lock file pins them, when missing
# or older than it; no browser is downloaded (Debian's Chromium is used).
browser=$root/tests/browser
if command -v npm >/dev/null &&
   { [ ! -e "$browser/node_modules/.package-lock.json" ] ||
     [ "$browser/package-lock.json" -nt "$browser/node_modules/.package-lock.json" ]; }; then
  (cd "$browser" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
fi
cd "$root/build"
# A test that finds something it needs missing says so and is skipped; this
# script installed all of it, so under CI a skip is a failure.
ctest --output-on-failure -j "$(nproc)" | tee "$root/build/ctest-last.log"
if [ "${CI:-}" = true ] && grep -q "^The following tests did not run:" "$root/build/ctest-last.log"; then
  echo "test.sh: tests were skipped under CI; something the test command installs is missing" >&2
  exit 1
fi
