#!/usr/bin/env bash
# Installs the Debian packages Noxa needs to build and test, only those that
# are missing. Runs apt-get as root, or through sudo when not root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev            # the application (Qt 6 Widgets)
  libx11-dev              # lock-key indicators of the status bar
  libgtest-dev            # unit tests
  libbenchmark-dev        # benchmarks
  xvfb xdotool x11-utils  # end-to-end tests in a real X server
  imagemagick             # screenshots and reading back exported TGA files
  tesseract-ocr           # reading message boxes off the screen
  python3-pil             # a second, independent TGA reader for the checks
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
