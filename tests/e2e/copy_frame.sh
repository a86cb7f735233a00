#!/usr/bin/env bash
# Edit > Copy (Ctrl+C) in the real program in a real X server: another
# program (xclip) reads the clipboard back while noxa runs, and its PNG holds
# the pixels and alpha of the frame on show, as noxatool exports that frame,
# in noxatool's very bytes (one PNG writer makes both).
# Usage: copy_frame.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
noxatool="${2:?build folder}/noxatool"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin xclip
[ -x "$noxatool" ] || skip "no noxatool at $noxatool"
# The system's Python, where Debian's python3-pil goes, whatever else is on
# the PATH.
python=/usr/bin/python3
"$python" -c 'import PIL' 2>/dev/null || skip "$python has no PIL"

# shellcheck source=lib/ball_sample.bash
source "$here/lib/ball_sample.bash"

# True when the clipboard's PNG has the size, pixels and alpha of the PNG $1,
# and its bytes; what differs is kept in $workdir/clip_problem.
clipboard_matches() {
  xclip -selection clipboard -t image/png -o >"$workdir/clip.png" 2>"$workdir/clip_problem" || return 1
  "$python" - "$workdir/clip.png" "$1" >"$workdir/clip_problem" 2>&1 <<'PY' || return 1
import sys
from PIL import Image
clip, want = (Image.open(p).convert("RGBA") for p in sys.argv[1:3])
if clip.size != want.size:
    sys.exit(f"the clipboard holds {clip.size[0]}x{clip.size[1]}, the frame is {want.size[0]}x{want.size[1]}")
differ = sum(a != b for a, b in zip(clip.getdata(), want.getdata()))
if differ:
    sys.exit(f"{differ} pixels differ in colour or alpha")
PY
  cmp -s "$workdir/clip.png" "$1" || { echo "the same pixels as noxatool's PNG, but other bytes" >"$workdir/clip_problem"; return 1; }
}

start_xvfb 24 || skip "Xvfb cannot run here"
start_noxa "$sample"
main_window=$(wait_for_main_window) || fail "no main window"
wait_for_frame 1

# Frame 1 as opened, then the last after seven steps: the copy follows the
# frame on show. Frames are counted from 1 on the screen, from 0 by noxatool.
for frame in 1 8; do
  if [ "$frame" -gt 1 ]; then
    main_window_key space space space space space space space
    wait_for_frame "$frame"
  fi
  out="$workdir/export$frame"
  "$noxatool" export "$sample" --format png --frames $((frame - 1)) -o "$out" --quiet ||
    fail "noxatool export of frame $frame failed"
  exported=$(find "$out" -name '*.png' | head -n 1)
  [ -n "$exported" ] || fail "noxatool wrote no PNG for frame $frame"
  main_window_key ctrl+c
  wait_until 60 clipboard_matches "$exported" ||
    fail "frame $frame: the clipboard does not hold it: $(cat "$workdir/clip_problem")"
  program_runs || fail "the program ended"
  echo "ok: Ctrl+C on frame $frame puts its pixels and alpha on the clipboard, in the PNG noxatool exports"
done
