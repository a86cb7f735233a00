#!/usr/bin/env bash
# A folder named on the command line, as a file manager's "Open With" on a
# folder runs it: the first picture file (natural order) is on the screen,
# Page Down walks the folder with the caption naming each file, a click in
# the frame overview shows that frame, and a file on show that noxatool
# rewrites is read again by itself, keeping its frame.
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

# The overview's pictures in the right half of the window: each frame of
# the ball sample but its noise frame (the fourth) has the sample's sky, so
# the last sky-coloured picture, in reading order, is the last frame's. The
# first frame's picture is the selected one, tinted by the selection's
# colour, so it may not count as sky.
last_overview_picture() {
  local width height left top
  shoot_main_window
  read -r width height < <(convert "$workdir/shot.png" -format '%w %h' info:)
  convert "$workdir/shot.png" -crop "$((width / 2))x${height}+$((width / 2))+0" +repage \
    -fill black -opaque white -fuzz 6% -fill white -opaque 'rgb(30,40,90)' -fuzz 0 -fill black +opaque white \
    -define connected-components:verbose=true -connected-components 4 null: 2>/dev/null |
    awk -v half=$((width / 2)) '$NF == "srgb(255,255,255)" || $NF == "gray(255)" {
        split($2, box, /[x+]/); if (box[1] * box[2] < 800) next
        print box[4], box[3] + half + int(box[1] / 2), box[4] + int(box[2] / 2) }' |
    sort -n -k1,1 -k2,2 | awk 'END { if (NR == 6 || NR == 7) print $2, $3; else exit 1 }'
}
main_window_key F9
picture=$(wait_until 60 last_overview_picture) || fail "the frame overview's sky pictures were not found"
read -r x y <<<"$picture"
read -r _ _ left top < <(window_box "$main_window")
xdotool mousemove $((left + x)) $((top + y)) click 1
main_window_key F9
wait_for_frame 8
echo "ok: a click on the last picture of the frame overview shows the last frame"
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
