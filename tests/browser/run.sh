#!/usr/bin/env bash
# Runs one suite of the page's browser checks (core, page, editing, app,
# pack, access) when what it needs is here; exits 77 (skipped) when Debian's
# Chromium, Node.js, the npm packages of tests/browser or the page built by
# scripts/web.sh --build-only are not.
#   run.sh SUITE [NOXATOOL] SAMPLES_DIR SITE_DIR WORK_DIR
# Every suite takes the page's folder second to last; the app's and the
# access suites run without noxatool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
suite=$1
shift
site=${*: -2:1}
missing=()
[ -x /usr/bin/chromium ] || missing+=("chromium (scripts/setup.sh --tests)")
command -v node >/dev/null || missing+=("nodejs (scripts/setup.sh --tests)")
[ -d "$here/node_modules/puppeteer-core" ] || missing+=("puppeteer-core (npm ci in tests/browser)")
[ "$suite" != access ] || [ -d "$here/node_modules/axe-core" ] || missing+=("axe-core (npm ci in tests/browser)")
[ -e "$site/core/client.js" ] && [ -e "$site/core/noxa_core.wasm" ] ||
  missing+=("the page in $site (./scripts/web.sh --build-only)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: missing ${missing[*]}"
  exit 77
fi
exec node "$here/$suite/run.mjs" "$@"
