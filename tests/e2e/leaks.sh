#!/usr/bin/env bash
# The real program under Valgrind's memcheck in a real X server, used as a
# person would: open samples/ball.tgp through the open dialog, step 100 times
# with Space, Save all (Ctrl+A) through the save dialog, and Exit from the
# File menu.
# Fails when memcheck finds memory definitely or indirectly lost, or a memory
# error, that the program's own code made (see records_in_our_code; Qt and
# the system libraries keep a few blocks of their own until the process ends;
# those are not ours to free). What the program did is read from the screen
# and the files it wrote, never from its own output.
# Usage: leaks.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_root=$(cd "$here/../.." && pwd)
sample="$source_root/samples/ball.tgp"
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin valgrind

[ -f "$sample" ] || fail "no sample file $sample"

main_window=""
# Memcheck runs the program some twenty times slower; on a busy machine more.
slowdown=5

status_reads() {
  import -window "$main_window" "$workdir/shot.png" 2>/dev/null || return 1
  status_line_text >"$workdir/status_text"
  grep -qE "$1" "$workdir/status_text"
}

wait_for_status() {
  wait_until 60 status_reads "$1" ||
    fail "status line not read as '$1' (read: $(tr '\n' '|' <"$workdir/status_text"))"
}

# The loss records and errors of the report that the program's own code made:
# walking down from the allocator (or the faulting instruction), one of its
# source files comes before any library other than the C and C++ runtimes
# (which allocate on the caller's behalf: an unclosed fopen is ours). A block
# that Qt allocated for itself while our code called it is Qt's to free.
records_in_our_code() {
  local ours
  ours=$(find "$source_root/src" -name '*.cpp' -o -name '*.h' | xargs -n1 basename | sed 's/\./\\./' | paste -sd'|')
  awk -v ours="\\((${ours}):[0-9]+\\)" '
    BEGIN { frames = 1 }
    /^==[0-9]+== $/ { if (keep && mine) print block; block = ""; keep = 0; mine = 0; frames = 1; next }
    {
      block = block $0 "\n"
      if ($0 ~ /(definitely|indirectly) lost in loss record/) keep = 1
      if ($0 ~ /^==[0-9]+== (Invalid|Conditional jump|Use of uninitialised|Syscall param|Mismatched|Source and destination)/) keep = 1
      if ($0 !~ /^==[0-9]+== +(at|by) 0x/) next
      if ($0 ~ /vgpreload|\/lib(c|m|stdc\+\+|gcc_s)[.-]/) next
      if ($0 ~ /\(in \/(usr\/)?lib/) frames = 0
      if (frames && $0 ~ ours) mine = 1
    }' "$1"
}

start_xvfb 24 || skip "Xvfb cannot run here"
HOME="$workdir" XDG_CONFIG_HOME="$workdir/config" QT_QPA_PLATFORM=xcb \
  valgrind --leak-check=full --show-leak-kinds=definite,indirect --num-callers=40 --child-silent-after-fork=yes \
  --log-file="$workdir/memcheck.txt" "$noxa" >"$workdir/noxa.log" 2>&1 &
noxa_pid=$!
main_window=$(wait_for_main_window) || fail "no main window"

open_through_dialog "$sample"
wait_for_status 'Num:? ?1 ?/ ?8'
# Frame 1, then 100 steps: frame 1 + 100 mod 8 = 5.
for _ in $(seq 10); do main_window_key --delay 20 space space space space space space space space space space; done
wait_for_status 'Num:? ?5 ?/ ?8'
echo "ok: ball.tgp opened and stepped through 100 frames"

mkdir -p "$workdir/out"
main_window_key ctrl+a
choose_in_file_dialog 'Save As' "$workdir/out/list.txt"
box=$(wait_for_window_named '^Save All$') || fail "no 'Jobs Done!' box after Save all"
press_return "$box"
wait_until_gone "$box" || fail "the 'Jobs Done!' box stayed after Return"
[ -s "$workdir/out/list.txt" ] && [ "$(find "$workdir/out/ball" -name '*.tga' | wc -l)" -eq 8 ] ||
  fail "Save all did not write the list and 8 frames"
echo "ok: Save all wrote the list and 8 frames"

main_window_key alt+f
wait_for_popup >/dev/null || fail "the File menu did not open"
xdotool key --clearmodifiers x
wait_for_program_end || fail "the program did not end after Exit"
grep -q "LEAK SUMMARY\|All heap blocks were freed" "$workdir/memcheck.txt" || fail "memcheck wrote no leak summary"
sed -n '/LEAK SUMMARY/,/suppressed:/p' "$workdir/memcheck.txt" | sed 's/^==[0-9]*== /  /'
ours=$(records_in_our_code "$workdir/memcheck.txt")
[ -z "$ours" ] || fail "memcheck found in the program's own code:
$ours"
echo "ok: Exit ended the program; memcheck found no block lost and no error in the program's own code"
