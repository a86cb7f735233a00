#!/usr/bin/env bash
# A folder named on the command line, as a file manager's "Open With" on a
# folder runs it: the first picture file (natural order) is on the screen,
# Page Down walks the folder with the caption naming each file, and a file on
# show that noxatool rewrites is read again by itself, keeping its frame.
# Usage: folder_and_reload.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
noxatool="${2:?build folder}/noxatool"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin

# shellcheck source=lib/ball_sample.bash
source "$here/lib/ball_sample.bash"
[ -x "$noxatool" ] || skip "no noxatool at $noxatool"

folder="$workdir/walks"
mkdir -p "$folder"
cp "$sample" "$folder/walk2.tgp"
cp "$sample" "$folder/walk10.tgp"
cp "$(dirname "$sample")/flames.taf" "$folder/walk9.taf"
echo "not a picture" >"$folder/notes.txt"

caption_is() { [ "$(xdotool getwindowname "$main_window" 2>/dev/null)" = "$1" ]; }
wait_for_caption() { wait_until 60 caption_is "$1" || fail "caption is '$(xdotool getwindowname "$main_window")', want '$1'"; }

start_xvfb 24 || skip "Xvfb cannot run here"
start_noxa "$folder"
main_window=$(wait_for_main_window) || fail "no main window"
wait_for_caption "walk2.tgp - Noxa"
wait_for_frame 1
echo "ok: noxa FOLDER shows the folder's first picture file, walk2.tgp"

main_window_key Next
wait_for_caption "walk9.taf - Noxa"
main_window_key Next
wait_for_caption "walk10.tgp - Noxa"
wait_for_frame 1
echo "ok: Page Down walks the folder in natural order, the caption naming each file"

main_window_key Home
wait_for_frame 8
# The frames packed back in reverse order: frame 8 of the new file is the
# sample's frame 1.
"$noxatool" export "$folder/walk10.tgp" -o "$workdir/out" --quiet || fail "noxatool export failed"
list="$workdir/out/walk10.tgp/list.txt"
{ head -n 4 "$list"; tail -n +5 "$list" | tac; } >"$list.reversed" && mv "$list.reversed" "$list"
"$noxatool" pack "$workdir/out/walk10.tgp" -o "$folder/walk10.tgp" >/dev/null || fail "noxatool pack failed"
reloaded() {
  problem="status line not read as 'Num:8 / 8'"
  shoot_main_window
  grep -qE "Num:? ?8 ?/ ?8" <<<"$(status_line_text)" && shows_ball_picture 1
}
wait_until 60 reloaded || fail "the rewritten file was not read again at frame 8: $problem"
echo "ok: the file on show, rewritten by noxatool, is read again by itself at the frame on show"
kill -0 "$noxa_pid" 2>/dev/null || fail "the program ended"
