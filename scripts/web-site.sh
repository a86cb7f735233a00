#!/usr/bin/env bash
# Puts the page's own files into the site folder, beside the core that
# scripts/web.sh built there: the page (web/), the licence texts of Noxa and
# of everything compiled into the page, the list of the source packages
# built, and the service worker with the list of the site's files and a
# version that changes with any of them.
#   scripts/web-site.sh SITE DEPS
# SITE: build-web/site (its core/ already built); DEPS: build-web/deps, where
# scripts/web-deps.sh unpacked Debian's source packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$1
deps=$2

rm -rf "$site/app" "$site/icons" "$site/licenses"
mkdir -p "$site/app" "$site/icons" "$site/licenses"
# The manifest and its icons make the page installable as an app.
cp "$root/web/index.html" "$root/web/style.css" "$root/web/manifest.webmanifest" "$site/"
cp "$root"/web/app/*.js "$site/app/"
cp "$root"/web/icons/*.png "$site/icons/"

# The licences: Noxa's, each source package's Debian copyright file (which
# holds its licence's text), and emscripten's for its runtime and libc.
cp "$root/LICENSE" "$site/licenses/COPYING.txt"
{
  echo "Noxa's page is built by scripts/web.sh from Noxa's source and from these"
  echo "source packages of Debian 12 (bookworm), unchanged but for Debian's own"
  echo "patches (apt-get source PACKAGE, on Debian 12, gives each):"
  echo
} >"$site/licenses/SOURCES.txt"
found=0
for folder in "$deps"/source/*/; do
  [ -f "$folder/debian/copyright" ] || continue
  name=$(basename "$folder")           # PACKAGE-VERSION
  package=${name%%-[0-9]*}
  cp "$folder/debian/copyright" "$site/licenses/$package.txt"
  echo "  $package ${name#"$package"-}" >>"$site/licenses/SOURCES.txt"
  found=$((found + 1))
done
if [ "$found" -eq 0 ]; then
  echo "web-site: no source package in $deps/source: build the core first (scripts/web.sh --build-only)" >&2
  exit 1
fi
emscripten_copyright=/usr/share/doc/emscripten/copyright
if [ ! -f "$emscripten_copyright" ]; then
  echo "web-site: $emscripten_copyright is missing (Debian's emscripten package)" >&2
  exit 1
fi
cp "$emscripten_copyright" "$site/licenses/emscripten.txt"
{
  echo
  echo "and compiled with Debian's emscripten $(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo '(version unknown)'),"
  echo "whose runtime and system libraries the page includes (licenses/emscripten.txt)."
} >>"$site/licenses/SOURCES.txt"

# The service worker keeps every file of the site but itself; its version is
# a digest of them all, so any change makes a new cache.
cd "$site"
files=$(find . -type f ! -name sw.js ! -name '.*' | sed 's|^\./||' | LC_ALL=C sort)
version=$(printf '%s\n' "$files" | xargs -d '\n' sha256sum | sha256sum | cut -c1-16)
list=$(printf '%s\n' "$files" | sed "s/.*/  '&',/")
awk -v version="$version" -v list="$list" '
  /^const version = / { print "const version = \x27" version "\x27;"; next }
  /^const files = / { print "const files = [\n  \x27./\x27,\n" list "\n];"; next }
  { print }
' "$root/web/sw.js" >sw.js
echo "web-site: $(printf '%s\n' "$files" | wc -l) files in $site, version $version"
