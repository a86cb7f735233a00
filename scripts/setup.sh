#!/usr/bin/env bash
# Installs the Debian packages Noxa's programs need to build and run, only
# those that are missing; with --tests first, those the tests and benchmarks
# need as well; with --web, those that build the browser page (its
# WebAssembly module, scripts/web.sh); and any further packages named as
# arguments. Runs apt-get as root, or through sudo when not root.
#   scripts/setup.sh [--tests] [--web] [PACKAGE...]
set -euo pipefail

# What noxa and noxatool need: CMakeLists.txt with NOXA_WITH_TESTS=OFF and
# NOXA_WITH_BENCH=OFF finds nothing else (gzip, for the manual pages, is
# always there; the icons are drawn by a program of the build).
packages=(
  cmake g++ make pkg-config
  qt6-base-dev            # the application (Qt 6 Widgets), and its X11 platform plugin
  qt6-wayland             # its Wayland platform plugin
  libx11-dev              # lock-key indicators of the status bar
  libxcb1-dev             # whether the display is there, and its visuals
  libfontconfig-dev       # the font configuration, read beside the toolkit at start
  libwebp-dev libgif-dev libimagequant-dev  # noxatool anim: animated WebP and GIF
  libpng-dev              # pictures read without Qt (noxatool edit, the editing model)
)

# What the tests and benchmarks need besides.
test_packages=(
  libgtest-dev            # unit tests
  libbenchmark-dev        # benchmarks
  xvfb xdotool x11-utils  # end-to-end tests in a real X server
  x11-xserver-utils       # end-to-end tests: xrandr (two monitors) and xrdb (Xft.dpi)
  weston xwayland         # end-to-end tests in a Wayland compositor, without and with XWayland
  xclip                   # reading the clipboard back in an end-to-end test
  imagemagick             # screenshots, and a reader of noxatool's outputs written elsewhere
  tesseract-ocr           # reading message boxes off the screen
  python3-pil             # a second reader of the outputs (Pillow), for the readers checks
  valgrind                # the leak check of the real program
  webp                    # img2webp, beside noxatool anim in its benchmark
  shared-mime-info desktop-file-utils appstream libglib2.0-bin  # install checks: file types, desktop entry, metainfo, gio
  dpkg-dev                # the Debian package's dependencies (dpkg-shlibdeps)
  lintian                 # the Debian package checked as Debian checks its own
  feh nsxiv               # the start-up benchmark's other viewers
  libxext-dev libxdamage-dev  # its probe: the screen read through shared memory when drawn on
  dbus-daemon             # its session bus, as a desktop has
  chromium nodejs         # sheets loaded by game engines in a real browser (tests/browser)
  clang-format clang-tidy # the format and tidy checks (scripts/check-format.sh, scripts/tidy.sh)
  ccache                  # builds from fresh clones (CI's) compile only what changed (scripts/build.sh)
  git                     # noxatool info --textconv as git's textconv, in a real repository
)
# What builds the browser page: emscripten compiles the core and the C
# libraries, which are built from Debian's source packages (dpkg-source
# unpacks them, with Debian's patches); python3 serves the built page
# (scripts/web-serve.py).
web_packages=(emscripten dpkg-dev python3)

# npm installs those engines; a Node.js from elsewhere (NodeSource's) brings
# its own and conflicts with Debian's package.
command -v npm >/dev/null || test_packages+=(npm)

while [ $# -gt 0 ]; do
  case $1 in
    --tests) packages+=("${test_packages[@]}") ;;
    --web) packages+=("${web_packages[@]}") ;;
    *) break ;;
  esac
  shift
done
packages+=("$@")

installed() {
  local status
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  [ "$status" = "install ok installed" ]
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These packages are missing and installing them needs root (or sudo): ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt at work (an unattended upgrade) is waited for, not failed on.
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
