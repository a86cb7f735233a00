#!/usr/bin/env bash
# The Debian package as Debian checks its own: cpack builds it from the build
# folder into a scratch folder, lintian must report no error on it (its
# warnings are printed, not failed on), and it carries the licence and the
# changelog of its own version, under the maintainer the metainfo names.
# cpack first builds whatever of the build folder is out of date, as
# `make package` does, so the check belongs after the build, where ctest runs.
# Usage: debian_package_lintian.sh <cmake> <build-dir> <source-dir>.
# Exit 77 means skipped (a tool is missing; scripts/setup.sh --tests installs them).
set -u

cmake=${1:?cmake} build=${2:?build folder} source=${3:?source folder}
cpack=$(dirname "$cmake")/cpack

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$cpack" ] || { echo "SKIP: no cpack beside $cmake"; exit 77; }
for tool in lintian dpkg-deb dpkg-shlibdeps dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A folder of its own, so that a cpack run by hand in the build folder is
# neither disturbed nor reused.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -s "${debs[0]}" ] || fail "cpack made no single .deb: $(ls "$work/out")"
deb=${debs[0]}
echo "built $(basename "$deb")"

lintian --no-cfg --display-level '>=warning' "$deb" >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors on $(basename "$deb")"
[ "$status" = 0 ] || fail "lintian ended with $status"
echo "ok: lintian reports no error ($(grep -c '^W: ' "$work/lintian.log") warnings)"

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack the package"
doc="$work/root/usr/share/doc/noxa"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  fail "no machine-readable copyright file"
grep -q '^License: GPL-3+$' "$doc/copyright" || fail "the copyright file does not give GPL-3+"
cmp -s "$source/LICENSE" /usr/share/common-licenses/GPL-3 || [ ! -e /usr/share/common-licenses/GPL-3 ] ||
  fail "LICENSE is not the text of /usr/share/common-licenses/GPL-3 it refers to"
gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog" || fail "changelog.Debian.gz is not gzip"
version=$(dpkg-deb -f "$deb" Version)
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "dpkg-parsechangelog refuses the changelog"
[ "$logged" = "$version" ] || fail "the changelog's latest entry is $logged, the package's version $version"
project=$(sed -n 's/^project(Noxa VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "${version%-*}" = "$project" ] || fail "package version $version is not CMakeLists.txt's $project"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
contact=$(sed -n 's:.*<update_contact>\(.*\)</update_contact>.*:\1:p' "$source/data/org.noxa.Noxa.metainfo.xml")
[[ "$maintainer" == *"<$contact>" ]] || fail "maintainer '$maintainer' is not the metainfo's contact $contact"
echo "ok: copyright (GPL-3+), changelog of $version and maintainer $maintainer"
