#!/usr/bin/env bash
# Fails when a tracked C++ file does not follow .clang-format, naming each
# place; changes nothing. `clang-format -i FILE` puts a file right. Uses
# Debian 12's clang-format 14 (scripts/setup.sh --tests installs it): another
# version may lay out some lines its own way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format.sh: clang-format is missing (./scripts/setup.sh --tests installs it)" >&2
  exit 1
fi
# Two at a time, fifty files to a call: the whole tree takes seconds.
git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P 2 "$format" --dry-run --Werror
echo "check-format.sh: every C++ file follows .clang-format"
