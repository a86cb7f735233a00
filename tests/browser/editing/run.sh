#!/usr/bin/env bash
# Runs the page's editing tests when what they need is here; exits 77 (skipped)
# when Debian's Chromium, Node.js, the npm packages of tests/browser, or the
# core built by scripts/web.sh --build-only are not.
#   run.sh NOXATOOL SAMPLES_DIR SITE_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
[ -x /usr/bin/chromium ] || missing+=("chromium (scripts/setup.sh --tests)")
command -v node >/dev/null || missing+=("nodejs (scripts/setup.sh --tests)")
[ -d "$here/../node_modules/puppeteer-core" ] || missing+=("puppeteer-core (npm ci in tests/browser)")
[ -e "$3/core/noxa_core.wasm" ] || missing+=("the page's core in $3 (scripts/web.sh --build-only)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: missing ${missing[*]}"
  exit 77
fi
exec node "$here/run.mjs" "$@"
