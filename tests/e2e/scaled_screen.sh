#!/usr/bin/env bash
# The real program on a scaled screen, as the toolkit is told of it by
# QT_SCALE_FACTOR 1.5 and by the X resource Xft.dpi (144 and 120): every frame
# pixel of samples/ball.tgp covers the same whole number of screen pixels,
# with the frame's own colours, at the automatic size and at zooms 1 to 3;
# the status line still reads. What the screen shows is compared with the
# frame noxatool exports as TGA, widened as the display widens it.
# Usage: scaled_screen.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
noxatool="${2:?build folder}/noxatool"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/x_session.bash
source "$here/lib/x_session.bash"
x_session_begin xrdb
# shellcheck source=lib/ball_sample.bash
source "$here/lib/ball_sample.bash"
python=/usr/bin/python3
"$python" -c 'import PIL' 2>/dev/null || skip "$python has no PIL"
[ -x "$noxatool" ] || skip "no noxatool at $noxatool"

"$noxatool" export "$sample" --format tga --frames 0 -o "$workdir/export" --quiet || fail "noxatool export failed"
frame_tga=$(find "$workdir/export" -name '*.tga' | head -n 1)
[ -n "$frame_tga" ] || fail "noxatool wrote no TGA"

start_xvfb 24 1600x1200 || skip "Xvfb cannot run here"

# The view's corner in the screenshot, "x y": the first black pixel down the
# window's right edge, then the first one along a row below the picture.
view_corner() {
  local width height top left
  read -r width height < <(convert "$workdir/shot.png" -format '%w %h' info:)
  top=$(first_black y "1x$height+$((width - 10))+0")
  [ -n "$top" ] || return 1
  left=$(first_black x "${width}x1+0+$((top + 300))")
  [ -n "$left" ] || return 1
  echo "$left $top"
}

# Whether the view shows the frame at $1 screen pixels a frame pixel; the
# corner is found once and kept, since zooming leaves it where it is.
shows_whole_pixels() {
  local n=$1
  shoot_main_window
  if [ -z "$corner" ]; then
    corner=$(view_corner) || { echo "no black view found" >"$workdir/problem"; return 1; }
  fi
  # The status line covers about two of its text heights at the top.
  "$python" "$here/lib/whole_pixels.py" "$workdir/shot.png" "$frame_tga" $corner "$n" 40 >"$workdir/problem" 2>&1
}

status_line_reads() {
  shoot_main_window
  grep -qE "Num:? ?1 ?/ ?8 X:? ?64 Y:? ?64" <<<"$(status_line_text)"
}

# One scaled screen: $1 names it, $2 the X resources (or nothing), then the
# screen pixels a frame pixel covers at the automatic size and zooms 1, 2, 3,
# then the environment to start the program with.
check_scale() {
  local what=$1 resources=$2 automatic=$3 zoom1=$4 zoom2=$5 zoom3=$6
  shift 6
  if [ -n "$resources" ]; then echo "$resources" | xrdb -load -; else xrdb -load /dev/null; fi
  HOME="$workdir" XDG_CONFIG_HOME="$workdir/config" QT_QPA_PLATFORM=xcb env "$@" "$noxa" "$sample" \
    >"$workdir/noxa.log" 2>&1 &
  noxa_pid=$!
  main_window=$(wait_for_main_window) || fail "$what: no main window"
  corner=""
  if [ "$automatic" != - ]; then
    wait_until 60 shows_whole_pixels "$automatic" || fail "$what, automatic size: $(cat "$workdir/problem")"
  fi
  wait_until 60 status_line_reads || fail "$what: the status line does not read 'Num:1 / 8 X:64 Y:64'"
  local key n
  for key in 1 2 3; do
    n=$(eval echo "\$zoom$key")
    main_window_key "$key"
    wait_until 60 shows_whole_pixels "$n" || fail "$what, zoom $key: $(cat "$workdir/problem")"
  done
  stop_noxa
  echo "ok: $what: frame pixels of $automatic, $zoom1, $zoom2 and $zoom3 screen pixels at the automatic size" \
    "and zooms 1 to 3; the status line reads"
}

# What the size asks times the scale, rounded half up: the automatic size of
# a 64 x 64 frame is 1.5, the zooms 1, 2 and 3. At scale 1 the automatic size
# stays one and a half (the other checks read it).
check_scale "scale 1" "" - 1 2 3
check_scale "QT_SCALE_FACTOR 1.5" "" 2 2 3 5 QT_SCALE_FACTOR=1.5
check_scale "Xft.dpi 144" "Xft.dpi: 144" 2 2 3 5
check_scale "Xft.dpi 120" "Xft.dpi: 120" 2 1 3 4
