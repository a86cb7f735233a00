#!/usr/bin/env bash
# Runs the engine proof when what it needs is here; exits 77 (skipped) when
# Debian's Chromium, Node.js or the npm packages of tests/browser are not.
#   run.sh NOXATOOL SAMPLES_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
modules=$here/../node_modules
missing=()
[ -x /usr/bin/chromium ] || missing+=("chromium (scripts/setup.sh --tests)")
command -v node >/dev/null || missing+=("nodejs (scripts/setup.sh --tests)")
for package in puppeteer-core phaser pixi.js; do
  [ -d "$modules/$package" ] || missing+=("$package (npm ci in tests/browser)")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: missing ${missing[*]}"
  exit 77
fi
exec node "$here/run.mjs" "$@"
