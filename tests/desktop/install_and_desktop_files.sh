#!/usr/bin/env bash
# The installed program as a Linux desktop meets it: `cmake --install` into a
# scratch prefix (and into a DESTDIR), the desktop entry, AppStream data, icons
# and manual pages checked by the desktop's own validators, the file types
# recognised by a MIME database built there (content before extension), and
# the thumbnailer's Exec line run as a file manager runs it.
# Usage: install_and_desktop_files.sh <cmake> <build-dir> <source-dir>.
# Exit 77 means skipped (a tool is missing; scripts/setup.sh --tests installs them).
set -u

cmake=${1:?cmake} build=${2:?build folder} source=${3:?source folder}
app_id=org.noxa.Noxa

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in update-mime-database gio desktop-file-validate appstreamcli identify compare convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(tail -3 "$work/install.log")"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >/dev/null 2>&1 || fail "cmake --install with DESTDIR"
[ -x "$work/stage/usr/bin/noxatool" ] || fail "DESTDIR not honoured: no $work/stage/usr/bin/noxatool"

share="$prefix/share"
for file in bin/noxa bin/noxatool "share/applications/$app_id.desktop" "share/mime/packages/$app_id.xml" \
  "share/metainfo/$app_id.metainfo.xml" "share/thumbnailers/$app_id.thumbnailer" \
  share/man/man1/noxa.1.gz share/man/man1/noxatool.1.gz; do
  [ -s "$prefix/$file" ] || fail "not installed: $file"
done
echo "ok: programs, desktop entry, file types, metainfo, thumbnailer and manual pages installed"

# Without a display: --help and --version print and end at once.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/noxa" --help) || fail "noxa --help did not exit 0"
grep -q '^Usage: noxa \[FILE\]' <<<"$help" || fail "noxa --help printed: $help"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/noxa" --version) || fail "noxa --version did not exit 0"
[[ "$version" =~ ^noxa\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "noxa --version printed: $version"
echo "ok: noxa --help and --version print and exit 0"

desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate refuses the desktop entry"
for type in image/x-noxa-tbf image/x-noxa-tgp image/x-noxa-taf; do
  grep -q "^MimeType=.*$type;" "$share/applications/$app_id.desktop" || fail "the desktop entry lacks $type"
done
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli refuses the metainfo: $(cat "$work/appstream.log")"
for page in noxa noxatool; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x$size/apps/$app_id.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size}x$size icon"
done
echo "ok: desktop-file-validate, appstreamcli and man accept them; icons 16 to 256"

# The MIME database built in the prefix alone, as a desktop builds it.
update-mime-database "$share/mime" 2>/dev/null || fail "update-mime-database"
export XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/no-home"
content_type() { gio info -a standard::content-type "$1" | sed -n 's/.*standard::content-type: //p'; }
samples="$source/samples"
mkdir -p "$work/files"
cp "$samples/ball.tgp" "$work/files/ball.tgp"
cp "$samples/gem.taf" "$work/files/gem.bin"
cp "$samples/ball.tgp" "$work/files/ngs-named.taf"
cp "$samples/sunset.tbf" "$work/files/sunset.tbf"
printf 'TGP\0 not a frame set' >"$work/files/letters.tgp"
while read -r name want; do
  have=$(content_type "$work/files/$name")
  [ "$have" = "$want" ] || fail "$name is recognised as '$have', want $want"
done <<'CASES'
ball.tgp image/x-noxa-tgp
gem.bin image/x-noxa-taf
ngs-named.taf image/x-noxa-tgp
sunset.tbf image/x-noxa-tbf
letters.tgp image/x-noxa-tgp
CASES
echo "ok: gio names the types by content (a TAF named .bin, a TGP named .taf) and by extension"

# The thumbnailer's Exec line, its %s, %i, %o and %u filled in as a file
# manager fills them, run with the prefix's programs on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$share/thumbnailers/$app_id.thumbnailer")
thumbnail() {  # input size output
  local command=${exec_line//%s/$2}
  command=${command//%i/$1}
  command=${command//%u/file:\/\/$1}
  command=${command//%o/$3}
  PATH="$prefix/bin:$PATH" bash -c "$command" 2>"$work/thumbnail.err"
}
mkdir -p "$work/thumbs"
thumbnail "$work/files/ball.tgp" 128 "$work/thumbs/ball.png" || fail "thumbnailer on ball.tgp: $(cat "$work/thumbnail.err")"
[ "$(identify -format '%wx%h' "$work/thumbs/ball.png")" = 128x128 ] || fail "ball thumbnail is not 128x128"
# Its pixels: frame 0 as noxatool exports it, each pixel a 2 x 2 block.
"$prefix/bin/noxatool" export --format png "$work/files/ball.tgp" -o "$work/export" >/dev/null ||
  fail "noxatool export of ball.tgp"
convert "$work/export/ball.tgp/ball/00.png" -scale 200% "$work/want.png"
differing=$(compare -metric AE "$work/thumbs/ball.png" "$work/want.png" null: 2>&1)
[ "$differing" = 0 ] || fail "ball thumbnail differs from frame 0 enlarged twice in $differing pixels"
while read -r name size want; do
  thumbnail "$work/files/$name" "$size" "$work/thumbs/$name.png" || fail "thumbnailer on $name at $size"
  have=$(identify -format '%wx%h' "$work/thumbs/$name.png")
  [ "$have" = "$want" ] || fail "$name at $size gives $have, want $want"
done <<'CASES'
sunset.tbf 128 120x90
sunset.tbf 64 64x48
sunset.tbf 256 240x180
gem.bin 256 192x192
CASES
echo "ok: thumbnails of 128 x 128 matching frame 0 pixel for pixel; reduced and enlarged sizes keep the aspect"

head -c 5000 "$samples/sunset.tbf" >"$work/files/cut.tbf"
printf 'TBF\0\0\0\0\0\0\0\0\0\x89\x13\x88\x13' >"$work/files/huge.tbf"  # 5001 x 5000, no pixels
while read -r name reason; do
  thumbnail "$work/files/$name" 128 "$work/thumbs/$name.png" && fail "thumbnailer accepted $name"
  [ ! -e "$work/thumbs/$name.png" ] || fail "thumbnailer left an output file for $name"
  grep -q "$reason" "$work/thumbnail.err" || fail "$name: no '$reason' in: $(cat "$work/thumbnail.err")"
done <<'CASES'
cut.tbf cut short
letters.tgp not a TBF, TGP or TAF
huge.tbf more than the 16777216 pixels
CASES
ls "$work/thumbs" | grep -v '\.png$' && fail "a temporary file was left in the output folder"
echo "ok: damaged, foreign and oversized files refused with a reason and no output file"
