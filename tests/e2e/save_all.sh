#!/usr/bin/env bash
# Save all in the real program under a real X server (1024x768, 24 bits),
# driven with the keyboard and mouse: open samples/gem.taf (5 paletted frames
# of 96 x 96) through the open dialog, save every frame through the Save all
# dialog into a fresh folder, close the "Jobs Done!" box, and check the files
# written: the list file's text, each TGA file's header and size, and every
# byte against what `noxatool export` writes from the same sample.
# Usage: save_all.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
build=${2:?build folder}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sample="$(cd "$here/../.." && pwd)/samples/gem.taf"
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin cmp od

tool="$build/noxatool"
[ -x "$tool" ] || skip "noxatool is not built in $build"
[ -f "$sample" ] || fail "no sample file $sample"

frames=5
# A 96 x 96 frame: its 18-byte header and its length, header and pixels.
tga_header="00 00 02 00 00 00 00 18 00 00 00 00 60 00 60 00 18 20"
tga_size=$((96 * 96 * 3 + 18))

first_frame_shown() {
  import -window "$main_window" "$workdir/shot.png" 2>/dev/null || return 1
  status_line_text >"$workdir/status_text"
  grep -qE "Num:? ?1 ?/ ?5 X:? ?96 Y:? ?96" "$workdir/status_text"
}

# Waits for the status line of the first frame, "Num:1 / 5 X:96 Y:96".
wait_for_first_frame() {
  wait_until 60 first_frame_shown ||
    fail "gem.taf not shown after the open dialog (status line read: $(tr '\n' '|' <"$workdir/status_text"))"
}

# Waits for the closing box of Save all; any other box shown first (a file
# that could not be created) stops the export, so its text is the failure.
wait_for_jobs_done() {
  wait_for_window_named '^Save All$' >/dev/null && return 0
  local box
  for box in $(message_boxes_other_than); do
    fail "Save all showed a box reading: $(box_text "$box" | head -n 1)"
  done
  fail "no box captioned 'Save All' after Save all"
}

# The list file the viewer must write: header, 51 asterisks, one Windows
# style relative name per frame.
expected_list() {
  local i
  printf 'List file:\nResource:%s\nNum:%d\n' "$sample" "$frames"
  printf '%.0s*' $(seq 51)
  printf '\n'
  for ((i = 0; i < frames; i++)); do printf 'gem\\0%d.tga\n' "$i"; done
}

check_written_files() {
  local out=$1 expected=$2 i name have
  have=$(cd "$out" && find . -type f | sort | tr '\n' ' ')
  [ "$have" = "./gem/00.tga ./gem/01.tga ./gem/02.tga ./gem/03.tga ./gem/04.tga ./list.txt " ] ||
    fail "Save all wrote the files: $have"
  cmp "$out/list.txt" <(expected_list) || fail "the list file differs from the expected text: $(od -c "$out/list.txt")"
  # The tool records the sample's absolute path as it resolves it.
  cmp <(sed '2s/^Resource:.*/Resource:/' "$out/list.txt") <(sed '2s/^Resource:.*/Resource:/' "$expected/list.txt") ||
    fail "the list file differs from noxatool's beyond its Resource line"
  for ((i = 0; i < frames; i++)); do
    name="gem/0$i.tga"
    [ "$(stat -c %s "$out/$name")" = "$tga_size" ] || fail "$name is $(stat -c %s "$out/$name") bytes, want $tga_size"
    have=$(od -An -tx1 -N18 "$out/$name" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
    [ "$have" = "$tga_header" ] || fail "$name starts with $have, want $tga_header"
    [ -n "$(tail -c +19 "$out/$name" | tr -d '\000' | head -c 1)" ] || fail "$name holds only black pixels"
    cmp "$out/$name" "$expected/$name" || fail "$name differs from noxatool's"
  done
}

start_xvfb 24 || skip "Xvfb cannot run here"
start_noxa
main_window=$(wait_for_main_window) || fail "no main window"

open_through_dialog "$sample"
wait_for_first_frame
echo "ok: gem.taf opened through the dialog; frame 1 of 5 shown"

mkdir "$workdir/out"
main_window_key ctrl+a
choose_in_file_dialog 'Save As' "$workdir/out/list.txt"
wait_for_jobs_done
check_box 'Save All' 'Jobs Done!'
echo "ok: Save all through its dialog ended with 'Jobs Done!', closed with Return"

"$tool" export "$sample" -o "$workdir/expected" >"$workdir/tool.log" 2>&1 ||
  fail "noxatool export failed: $(cat "$workdir/tool.log")"
check_written_files "$workdir/out" "$workdir/expected/gem.taf"
echo "ok: list.txt and gem/00.tga to gem/04.tga written beside each other, the same bytes as noxatool export"

kill -0 "$noxa_pid" 2>/dev/null || fail "the program ended"
