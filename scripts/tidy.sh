#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the format library and
# noxatool (src/format, src/system_files, src/pack, src/tool, src/tool_options), two files at a time;
# any finding fails the run (.clang-tidy makes each an error). It reads the
# compiler's flags from BUILD/compile_commands.json (default build/,
# configured here when it is missing). Uses Debian 12's clang-tidy 14
# (scripts/setup.sh --tests installs it).
#   scripts/tidy.sh [BUILD] [FILE...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "tidy.sh: clang-tidy is missing (./scripts/setup.sh --tests installs it)" >&2
  exit 1
fi
if [ ! -e "$build/compile_commands.json" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  # Every source file of those folders that the build compiles.
  mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
folders = [os.path.join(root, "src", f) + os.sep for f in ("format", "system_files", "pack", "tool", "tool_options")]
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if any(path.startswith(f) for f in folders) and path not in seen:
        seen.add(path)
        print(path)
PY
)
fi
echo "tidy.sh: ${#files[@]} files"
start=$SECONDS
# clang's count of the warnings it met (in system headers, say) is left out;
# under pipefail the status is that of clang-tidy.
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P 2 "$tidy" -p "$build" --quiet 2>&1 |
  { grep -v '^[0-9]* warnings\{0,1\} generated\.$' || true; } || status=$?
if [ "$status" -ne 0 ]; then
  echo "tidy.sh: findings above, in $((SECONDS - start)) s" >&2
  exit 1
fi
echo "tidy.sh: no findings, in $((SECONDS - start)) s"
