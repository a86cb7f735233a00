#!/usr/bin/env bash
# The real program under a real X server at 8, 16 and 24 bits per pixel.
# At 8 bits it must refuse the display with the depth message, then report
# that it could not create the document, and end. At 16 and 24 bits it must
# start and show its window with the status line painted.
# What the program shows is read from the X server (window list, screenshots
# read with OCR), never from the program's own output.
# Usage: display_depth.sh <path-to-noxa> <build-dir>. Exit 77 means skipped.
set -u

noxa=${1:?path to noxa}
workdir=$(mktemp -d)
xvfb_pid=""
noxa_pid=""

cleanup() {
  [ -n "$noxa_pid" ] && kill "$noxa_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -s "$workdir/noxa.log" ] && sed "s/^/  noxa: /" "$workdir/noxa.log"; exit 1; }

for tool in Xvfb xdotool xwininfo xdpyinfo import convert tesseract; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# Starts Xvfb at the given depth on a free display, its frame buffer kept
# as a file in $workdir/fb; sets DISPLAY and xvfb_pid.
start_xvfb() {
  local depth=$1 n tries
  mkdir -p "$workdir/fb"
  for n in 90 91 92 93 94 95 96 97 98 99; do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "1024x768x$depth" -fbdir "$workdir/fb" -noreset -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for tries in $(seq 50); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

start_noxa() {
  # A home of its own, so the recent-file list of the user is left alone.
  HOME="$workdir" XDG_CONFIG_HOME="$workdir/config" QT_QPA_PLATFORM=xcb "$noxa" "$@" >"$workdir/noxa.log" 2>&1 &
  noxa_pid=$!
}

stop_noxa() {
  kill "$noxa_pid" 2>/dev/null
  wait "$noxa_pid" 2>/dev/null
  noxa_pid=""
}

# OCR of an image enlarged three times, on one line.
read_text() {
  convert "$1" -colorspace Gray -resize 300% "$workdir/big.png" 2>/dev/null || return 1
  tesseract "$workdir/big.png" - 2>/dev/null | tr -s ' \n' '  '
}

# The rectangle of a window on the screen as WxH+X+Y.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}'
}

# Writes to $3 a mask of the screenshot: white where a pixel is within the
# fuzz $2 of colour $1, black elsewhere.
colour_mask() {
  convert "$workdir/shot.png" -alpha off -fuzz "$2" -fill magenta -opaque "$1" \
    -fill black +opaque magenta -fill white -opaque magenta "$3" 2>/dev/null
}

# How many pixels of the screenshot are within the fuzz $2 of colour $1.
count_pixels() {
  colour_mask "$1" "$2" "$workdir/mask.png" || return 1
  convert "$workdir/mask.png" -format '%[fx:round(mean * w * h)]' info: 2>/dev/null
}

# The status line of the screenshot, found by its dark green copy (toolbar
# icons may hold bright green, not that), cut out, enlarged and read with OCR
# in a few ways, one line each. The letters are small and smoothed, with the
# dark copy against them, so single readings vary; the characters are
# limited to those of the status line.
status_line_text() {
  local width height left top fuzz scale
  colour_mask 'rgb(0,128,0)' 10% "$workdir/mask.png" || return 1
  read -r width height left top < <(convert "$workdir/mask.png" -trim -format '%w %h %X %Y' info: | tr -d '+')
  left=$((left > 4 ? left - 4 : 0))
  top=$((top > 6 ? top - 6 : 0))
  convert "$workdir/shot.png" -crop "$((width + 8))x$((height + 10))+$left+$top" +repage \
    -bordercolor white -border 4 "$workdir/line.png" || return 1
  for fuzz in 30% 40%; do
    for scale in 300 400; do
      convert "$workdir/line.png" -filter Lanczos -resize "$scale%" -fuzz "$fuzz" -fill black -opaque lime \
        -fill white +opaque black "$workdir/green.png" 2>/dev/null || continue
      tesseract "$workdir/green.png" - --psm 7 -c tessedit_char_whitelist='Num:/0123456789XY ' 2>/dev/null |
        tr -s ' \n' '  '
      echo
    done
  done
}

# The status line of a view with nothing open, "Num:1 / 0 X:0 Y:0": its
# bright and dark green in the screenshot, and its text.
check_status_line() {
  local window=$1 depth=$2 bright dark text
  import -window "$window" "$workdir/shot.png" 2>/dev/null || fail "no screenshot of the main window"
  bright=$(count_pixels lime 10%)
  dark=$(count_pixels 'rgb(0,128,0)' 10%)
  [ "${bright:-0}" -ge 10 ] && [ "${dark:-0}" -ge 5 ] ||
    fail "status line colours not seen at depth $depth (bright green $bright, dark green $dark pixels)"
  text=$(status_line_text)
  grep -qE "Nu.*X:?0" <<<"$text" || fail "status line text not read at depth $depth (read: $text)"
}

# The text of a window at 8 bits, from the pixel values in the server's frame
# buffer (an XWD file): they are the grey levels Qt drew, whatever the colormap.
framebuffer_window_text() {
  local fb="$workdir/fb/Xvfb_screen0" header_size ncolors width height bytes_per_line
  read -r header_size < <(od -An -tu4 --endian=big -N 4 "$fb")
  read -r width height < <(od -An -tu4 --endian=big -j 16 -N 8 "$fb")
  read -r bytes_per_line < <(od -An -tu4 --endian=big -j 48 -N 4 "$fb")
  read -r ncolors < <(od -An -tu4 --endian=big -j 76 -N 4 "$fb")
  {
    printf 'P5\n%d %d\n255\n' "$bytes_per_line" "$height"
    tail -c +$((header_size + ncolors * 12 + 1)) "$fb" | head -c $((bytes_per_line * height))
  } >"$workdir/screen.pgm"
  convert "$workdir/screen.pgm" -crop "$(window_geometry "$1")" +repage "$workdir/window.png" 2>/dev/null || return 1
  read_text "$workdir/window.png"
}

# Waits up to 15 s for a visible window of the program whose text, read by
# the given function, matches the pattern; prints its id.
wait_for_window_text() {
  local reader=$1 pattern=$2 tries id text
  for tries in $(seq 30); do
    for id in $(xdotool search --onlyvisible --pid "$noxa_pid" 2>/dev/null); do
      text=$($reader "$id")
      if grep -qiE "$pattern" <<<"$text"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.5
  done
  echo "last text read: ${text:-none}" >&2
  return 1
}

# Visible windows titled exactly "NOXA" (message boxes) other than the given one.
message_boxes_other_than() {
  xdotool search --onlyvisible --name '^NOXA$' 2>/dev/null | grep -vx "${1:-none}"
}

# The program's largest visible window other than the given one (a message
# box), or nothing.
main_window_other_than() {
  local skip_id=${1:-} id best="" area best_area=0 w h
  for id in $(xdotool search --onlyvisible --pid "$noxa_pid" 2>/dev/null); do
    [ "$id" = "$skip_id" ] && continue
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    area=$((w * h))
    if [ "$area" -gt "$best_area" ]; then best=$id; best_area=$area; fi
  done
  echo "$best"
}

press_return() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool key --clearmodifiers Return
}

check_refused_at_8_bits() {
  start_xvfb 8 || skip "Xvfb cannot run here at depth 8"
  xdpyinfo | grep -q "depth of root window: *8 planes" || fail "the X server is not 8 bits deep"
  # Qt paints widgets at 8 bits only on a GrayScale visual, not on the default
  # PseudoColor one, so the program is given Qt's own -visual option.
  local visual
  visual=$(xdpyinfo | awk '/visual id:/ {id = $3} /class: *GrayScale/ {print id; exit}')
  [ -n "$visual" ] || skip "the 8-bit X server offers no GrayScale visual"
  start_noxa -visual "$visual"
  local box
  box=$(wait_for_window_text framebuffer_window_text "only in 16bit color mode") || fail "no depth message at 8 bits"
  [ "$(xdotool getwindowname "$box")" = "NOXA" ] || fail "the depth message is not captioned NOXA"
  [ -z "$(main_window_other_than "$box")" ] || fail "a main window appeared at 8 bits"
  press_return "$box"
  box=$(wait_for_window_text framebuffer_window_text "Failed to create empty document") ||
    fail "no 'Failed to create empty document.' after the depth message"
  press_return "$box"
  local tries
  for tries in $(seq 50); do
    kill -0 "$noxa_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$noxa_pid" 2>/dev/null && fail "the program did not end after refusing the display"
  wait "$noxa_pid" 2>/dev/null
  noxa_pid=""
  stop_xvfb
  echo "ok: 8 bits refused with the depth message, then 'Failed to create empty document.', and the program ended"
}

check_starts_at() {
  local depth=$1
  start_xvfb "$depth" || skip "Xvfb cannot run here at depth $depth"
  start_noxa
  local window="" tries
  for tries in $(seq 30); do
    window=$(main_window_other_than)
    [ -n "$window" ] && [ "$(xwininfo -id "$window" | awk '/Width:/ {print $2}')" -ge 200 ] && break
    window=""
    kill -0 "$noxa_pid" 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    if ! kill -0 "$noxa_pid" 2>/dev/null; then
      local status=0
      wait "$noxa_pid" || status=$?
      noxa_pid=""
      fail "the program ended with status $status and no main window at depth $depth"
    fi
    fail "no main window at depth $depth"
  fi
  xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "main window not viewable at depth $depth"
  [ -z "$(message_boxes_other_than "$window")" ] || fail "a message box appeared at depth $depth"
  sleep 1
  check_status_line "$window" "$depth"
  stop_noxa
  stop_xvfb
  echo "ok: depth $depth starts, shows its window and paints the status line"
}

check_starts_at 24
check_starts_at 16
check_refused_at_8_bits
