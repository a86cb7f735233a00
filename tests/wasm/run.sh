#!/usr/bin/env bash
# Runs the decoder tests built in WebAssembly (scripts/web.sh --build-only
# builds them with the page's module) under Node.js; exits 77 (skipped) when
# either is missing.
#   run.sh TESTS_JS
set -euo pipefail
missing=()
command -v node >/dev/null || missing+=("nodejs (scripts/setup.sh --tests)")
[ -e "$1" ] || missing+=("$1 (scripts/web.sh --build-only, with libgtest-dev)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: missing ${missing[*]}"
  exit 77
fi
exec node "$1"
