# What the ball sample (samples/ball.tgp) looks like in the main window, read
# from screenshots: its frames drawn at 96 x 96 from the view's corner, and
# the status line over them. Sourced after x_session.bash; sets `sample` to
# the file's path, and the sourcing script sets `main_window`.

sample="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/samples/ball.tgp"
[ -f "$sample" ] || fail "no sample file $sample"

# The ball sample: 8 frames of 64 x 64 shown at 96 x 96, a ball over a dark
# blue sky and a checkered floor from source row 52 (view row 78) down. The
# ball's centre in view pixels for frames 1 and 8, from its path in
# samples/make_samples.cpp (frame f at 8 + 6.5 f, 14 + 30 |sin(f pi / 4)|,
# counted from 0, times 1.5).
picture_side=96
floor_top=78
declare -A ball_centre=([1]="12 21" [8]="80 53")

shoot_main_window() {
  import -window "$main_window" "$workdir/shot.png" 2>/dev/null || fail "no screenshot of the main window"
}

# The first x or y (per $1) of a black pixel along one column or row of the
# screenshot, given as an ImageMagick crop.
first_black() {
  convert "$workdir/shot.png" -crop "$2" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[ ,:]+' -v axis="$1" '/#000000/ {print (axis == "x" ? $1 : $2); exit}'
}

# The view's top-left corner in the main window, "x y": with a file open the
# view is black beyond the picture, so its top is the first black pixel down
# the window's right edge and its left the first one along a row below the
# picture.
view_origin() {
  local width height top left
  read -r width height < <(convert "$workdir/shot.png" -format '%w %h' info:)
  top=$(first_black y "1x$height+$((width - 10))+0")
  [ -n "$top" ] || return 1
  left=$(first_black x "${width}x1+0+$((top + picture_side + 40))")
  [ -n "$left" ] || return 1
  echo "$left $top"
}

# Whether the screenshot shows the picture of the given frame (counted from
# 1): drawn enlarged to 96 x 96 from the view's corner, black beyond it, its
# sky, floor and ball where the sample has them. Says what is wrong in
# `problem` when it does not.
shows_ball_picture() {
  local frame=$1 left top extent sky light dark ball_x ball_y want_x want_y
  read -r left top < <(view_origin) || { problem="no black view found in the main window"; return 1; }
  convert "$workdir/shot.png" -crop "200x200+$left+$top" +repage "$workdir/picture.png"
  # Below the status line, everything not black is the picture.
  extent=$(convert "$workdir/picture.png" -crop 200x180+0+20 +repage -fuzz 4% -fill black -opaque black \
    -fill white +opaque black -format '%@' info:)
  if [ "$extent" != "${picture_side}x$((picture_side - 20))+0+0" ]; then
    problem="the picture below the status line covers $extent of the view, want ${picture_side}x$((picture_side - 20))+0+0"
    return 1
  fi
  sky=$(count_pixels 'rgb(30,40,90)' 6% "$workdir/picture.png")
  convert "$workdir/picture.png" -crop "${picture_side}x$((picture_side - floor_top))+0+$floor_top" +repage "$workdir/floor.png"
  light=$(count_pixels 'rgb(200,200,200)' 6% "$workdir/floor.png")
  dark=$(count_pixels 'rgb(90,90,90)' 6% "$workdir/floor.png")
  if ! [ "${sky:-0}" -ge 5000 ] || ! [ "${light:-0}" -ge 600 ] || ! [ "${dark:-0}" -ge 600 ]; then
    problem="scene colours not seen (sky $sky, floor $light light and $dark dark pixels)"
    return 1
  fi
  # The ball is the only red there: red high, blue low.
  read -r ball_x ball_y < <(convert "$workdir/picture.png" -crop "${picture_side}x${picture_side}+0+0" +repage \
    -channel R -threshold 75% -channel B -threshold 30% -negate -channel G -evaluate set 100% +channel \
    -separate -evaluate-sequence Min -format '%@' info: | awk -F'[x+]' '{print int($3 + $1 / 2), int($4 + $2 / 2)}')
  read -r want_x want_y <<<"${ball_centre[$frame]}"
  if ! { [ -n "$ball_x" ] && [ $((ball_x - want_x)) -le 4 ] && [ $((want_x - ball_x)) -le 4 ] &&
         [ $((ball_y - want_y)) -le 4 ] && [ $((want_y - ball_y)) -le 4 ]; }; then
    problem="the ball is centred at ${ball_x:-none},${ball_y:-none} in the view, want $want_x,$want_y"
    return 1
  fi
}

# Whether the main window shows the given frame of the ball sample, with its
# status line "Num:<frame> / 8 X:64 Y:64"; says what is wrong in `problem`.
shows_frame() {
  local frame=$1 text
  shoot_main_window
  text=$(status_line_text)
  if ! grep -qE "Num:? ?$frame ?/ ?8 X:? ?64 Y:? ?64" <<<"$text"; then
    problem="status line not read as 'Num:$frame / 8 X:64 Y:64' (read: $(tr '\n' '|' <<<"$text"))"
    return 1
  fi
  shows_ball_picture "$frame"
}

wait_for_frame() {
  problem=""
  wait_until 60 shows_frame "$1" || fail "frame $1: $problem"
}
