#!/usr/bin/env bash
# The command the program prints when it finds no display,
#   xvfb-run -s '-screen 0 1024x768x24 -noreset' noxa FILE,
# run 30 times: the program starts every time, its window exposed and its
# view painted, and never ends on its own before. Then a few starts on a
# server without -noreset, which resets when its last client leaves. The program tells its
# first paints on stderr under NOXA_TRACE_START (no X client is added that
# would keep the server up), and is ended once it has.
# Usage: start_every_time.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
workdir=$(mktemp -d)
run_pid=""
cleanup() {
  [ -n "$noxa_pid" ] && kill "$noxa_pid" 2>/dev/null
  [ -n "$run_pid" ] && wait "$run_pid" 2>/dev/null
  if [ -n "${NOXA_E2E_KEEP:-}" ]; then echo "kept $workdir"; else rm -rf "$workdir"; fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
sample="$here/../../samples/ball.tgp"
runs=${NOXA_E2E_STARTS:-30}

painted() { grep -qs "view painted" "$workdir/noxa.log" && grep -qs "window exposed" "$workdir/noxa.log"; }
painted_or_ended() { painted || ! kill -0 "$run_pid" 2>/dev/null; }

# One start under xvfb-run with the server options $2; $1 names it.
start_once() {
  rm -f "$workdir/pid" "$workdir/noxa.log"
  # -a only picks a free server number, so that runs beside other checks do
  # not meet. The shell hands its process to the program (exec), so its pid
  # is the program's.
  HOME="$workdir" XDG_CONFIG_HOME="$workdir/config" NOXA_TRACE_START=1 xvfb-run -a -s "$2" \
    sh -c 'echo $$ >"$0/pid"; exec "$1" "$2"' "$workdir" "$noxa" "$sample" >"$workdir/noxa.log" 2>&1 &
  run_pid=$!
  wait_until 60 painted_or_ended || fail "$1: no first paint within the deadline"
  painted || {
    wait "$run_pid"
    fail "$1: the program ended (status $?) before its first paint"
  }
  noxa_pid=$(cat "$workdir/pid")
  stop_noxa
  wait "$run_pid" 2>/dev/null
  run_pid=""
}

for ((run = 1; run <= runs; run++)); do
  start_once "start $run" '-screen 0 1024x768x24 -noreset'
done
echo "ok: xvfb-run -s '-screen 0 1024x768x24 -noreset' noxa FILE started $runs times out of $runs"

# Without -noreset the server resets whenever its last client leaves: the
# display check's connection must stay open until the toolkit has its own.
for ((run = 1; run <= 8; run++)); do
  start_once "start $run with a server that resets" '-screen 0 1024x768x24'
done
echo "ok: with a server that resets when its last client leaves, 8 starts out of 8"
