#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian (a minimal debootstrap
# tree, made on first use) the way a user would, checks that both programs
# and the desktop files work there, then removes and purges it and checks
# that nothing of it is left. Needs root and the network; it changes nothing
# outside the tree.
#   scripts/check-debian-package.sh PACKAGE.deb [TREE, default /var/tmp/noxa-debian]
# Build the package first: `cpack -G DEB` in the build folder.
set -euo pipefail

deb=$(realpath "${1:?the .deb to check}")
tree=${2:-/var/tmp/noxa-debian}
samples=$(cd "$(dirname "$0")/../samples" && pwd)
[ "$(id -u)" = 0 ] || { echo "run as root: it installs into a chroot" >&2; exit 1; }

if [ ! -x "$tree/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y debootstrap
  . /etc/os-release
  debootstrap --variant=minbase "${VERSION_CODENAME:-bookworm}" "$tree" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$tree/etc/resolv.conf"
mountpoint -q "$tree/proc" || mount -t proc proc "$tree/proc"
trap 'umount "$tree/proc" 2>/dev/null || true' EXIT
mkdir -p "$tree/tmp/check"
cp "$deb" "$samples/ball.tgp" "$samples/gem.taf" "$tree/tmp/check/"

chroot "$tree" /bin/bash -euo pipefail -s "$(basename "$deb")" <<'INSIDE'
export DEBIAN_FRONTEND=noninteractive
cd /tmp/check
fail() { echo "FAILED: $*" >&2; exit 1; }

apt-get update -q >/dev/null
apt-get install -y -q "./$1" >install.log 2>&1 || { tail -20 install.log; fail "apt could not install $1"; }
echo "installed: $(dpkg -s noxa | grep '^Depends:')"

noxa --version | grep -q '^noxa ' || fail "noxa --version"
noxatool --version | grep -q '^noxatool ' || fail "noxatool --version"
noxatool thumbnail -s 64 ball.tgp thumb.png && [ -s thumb.png ] || fail "noxatool thumbnail"
for type in tbf tgp taf; do
  grep -q "image/x-noxa-$type" /usr/share/mime/globs2 || fail "the MIME database lacks image/x-noxa-$type"
  grep -q "image/x-noxa-$type=org.noxa.Noxa.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "the desktop cache does not open image/x-noxa-$type with Noxa"
done

# The viewer itself, on a virtual X server: its window must come up titled
# with the file, which proves every library it loads at run time is there.
apt-get install -y -q --no-install-recommends xvfb xdotool >/dev/null
Xvfb :7 -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 & server=$!
export DISPLAY=:7 XDG_RUNTIME_DIR=/tmp/check/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
noxa ball.tgp 2>viewer.log & viewer=$!
window=""
for _ in $(seq 600); do
  window=$(xdotool search --name '^ball\.tgp - Noxa$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
kill "$viewer" "$server" 2>/dev/null || true
[ -n "$window" ] || { cat viewer.log; fail "noxa showed no window titled 'ball.tgp - Noxa'"; }
echo "noxa showed its window"

dpkg -L noxa | while read -r path; do [ -d "$path" ] || echo "$path"; done >files
dpkg -r noxa >/dev/null
while read -r path; do [ ! -e "$path" ] || fail "left after removal: $path"; done <files
! grep -q noxa /usr/share/mime/globs2 || fail "the MIME database still names noxa types"
! grep -q org.noxa.Noxa /usr/share/applications/mimeinfo.cache || fail "the desktop cache still names Noxa"
# Without conffiles removal already forgets the package; purge what may remain.
if dpkg -s noxa >/dev/null 2>&1; then dpkg --purge noxa >/dev/null; fi
! dpkg -s noxa >/dev/null 2>&1 || fail "noxa still known to dpkg after purge"
echo "removed and purged: none of its $(wc -l <files) files left"
INSIDE
echo "ok: $(basename "$deb") installs, works and removes cleanly on a fresh Debian"
