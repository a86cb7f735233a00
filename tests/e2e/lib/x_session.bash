# Helpers of the end-to-end checks: a private X server (Xvfb), the program
# started in it, and what the screen shows, read from screenshots (pixels and
# OCR) and from the X server's window list, never from the program's output.
#
# The sourcing script sets `noxa` to the program's path, then calls
# x_session_begin; every process started here is ended when the script exits.
# NOXA_E2E_KEEP=1 keeps the scratch folder (screenshots, OCR input, the
# program's output) for a look after a failure.
#
# Nothing here sleeps for a fixed time and hopes: every step waits for a
# state it can see (a window shown or gone, a caption, a text read, a file
# written) and polls it until a deadline. The deadlines are generous on
# purpose, since a green run never reaches them and a busy machine makes the
# program slow; no deadline is shorter than a minute. A script that runs the
# program many times slower (under Valgrind) sets `slowdown`, which
# multiplies every deadline.

workdir=""
slowdown=1
xvfb_pid=""
noxa_pid=""
main_window=""

x_session_cleanup() {
  [ -n "$noxa_pid" ] && kill "$noxa_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -z "$workdir" ] && return
  if [ -n "${NOXA_E2E_KEEP:-}" ]; then echo "kept $workdir"; else rm -rf "$workdir"; fi
}

# Makes the scratch folder and the exit trap; skips when a tool is missing.
x_session_begin() {
  workdir=$(mktemp -d)
  trap x_session_cleanup EXIT
  # A test runner's timeout ends the script with a signal; cleaning up still runs.
  trap 'exit 143' TERM INT HUP
  local tool
  for tool in Xvfb xdotool xwininfo xdpyinfo import convert tesseract "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

skip() { echo "SKIP: $*"; exit 77; }

# The seconds a wait of $1 seconds may take: at least a minute, times
# `slowdown`.
deadline_seconds() {
  local seconds=${1:-60}
  [ "$seconds" -lt 60 ] && seconds=60
  echo $((seconds * slowdown))
}

# Runs the command given after $1 until it succeeds, polling five times a
# second, for at most deadline_seconds $1; false when the deadline passes.
# What the command prints on its last run is what the wait prints.
wait_until() {
  local end=$((SECONDS + $(deadline_seconds "$1")))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

# True while the program runs.
program_runs() { [ -n "$noxa_pid" ] && kill -0 "$noxa_pid" 2>/dev/null; }

program_ended() { ! program_runs; }

# Waits for the program to end by itself and collects it.
wait_for_program_end() {
  wait_until "${1:-60}" program_ended || return 1
  wait "$noxa_pid" 2>/dev/null
  noxa_pid=""
}

fail() {
  echo "FAIL: $*"
  [ -s "$workdir/noxa.log" ] && sed "s/^/  noxa: /" "$workdir/noxa.log"
  exit 1
}

# Starts Xvfb at the given depth and size (1024x768 unless given) on a free
# display of :90 to :99, its frame buffer kept as a file in $workdir/fb; sets
# DISPLAY and xvfb_pid. A display is ours only when its lock file names our
# server, so two checks started together never share one.
start_xvfb() {
  local depth=$1 size=${2:-1024x768} n
  mkdir -p "$workdir/fb"
  for n in 90 91 92 93 94 95 96 97 98 99; do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x$depth" -fbdir "$workdir/fb" -noreset -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    if wait_until 60 xvfb_answers "$n"; then
      if [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
        export DISPLAY=":$n"
        return 0
      fi
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  return 1
}

# True once the display :$1 answers, or once our server has ended (it lost
# the display to another); start_xvfb tells the two apart by the lock file.
xvfb_answers() {
  kill -0 "$xvfb_pid" 2>/dev/null || return 0
  xdpyinfo -display ":$1" >/dev/null 2>&1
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

# The same rectangle as four words: width height left top.
window_box() {
  window_geometry "$1" | tr 'x+' '  '
}

# Writes to $3 a mask of the image $4 (the screenshot unless given): white
# where a pixel is within the fuzz $2 of colour $1, black elsewhere.
colour_mask() {
  convert "${4:-$workdir/shot.png}" -alpha off -fuzz "$2" -fill magenta -opaque "$1" \
    -fill black +opaque magenta -fill white -opaque magenta "$3" 2>/dev/null
}

# How many pixels of the image $3 (the screenshot unless given) are within
# the fuzz $2 of colour $1.
count_pixels() {
  colour_mask "$1" "$2" "$workdir/mask.png" "${3:-}" || return 1
  convert "$workdir/mask.png" -format '%[fx:round(mean * w * h)]' info: 2>/dev/null
}

# The status line of the screenshot, found by its dark green copy (toolbar
# icons may hold bright green, not that), cut out, enlarged and read with OCR
# in a few ways, one line each. The letters are small and smoothed, with the
# dark copy against them, so single readings vary; the characters are
# limited to those of the status line. Only green pixels count as letters,
# so the text reads the same over the white of an empty view and over a
# picture.
status_line_text() {
  local width height left top green scale
  colour_mask 'rgb(0,128,0)' 10% "$workdir/mask.png" || return 1
  read -r width height left top < <(convert "$workdir/mask.png" -trim -format '%w %h %X %Y' info: 2>/dev/null | tr -d '+')
  left=$((left > 4 ? left - 4 : 0))
  top=$((top > 6 ? top - 6 : 0))
  convert "$workdir/shot.png" -crop "$((width + 8))x$((height + 10))+$left+$top" +repage \
    -bordercolor white -border 4 "$workdir/line.png" || return 1
  for green in 40% 60%; do
    for scale in 300 400; do
      # Black where green is above the level and red and blue are below half.
      convert "$workdir/line.png" -filter Lanczos -resize "$scale%" -channel RB -threshold 50% -negate \
        -channel G -threshold "$green" +channel -separate -evaluate-sequence Min -negate \
        "$workdir/green.png" 2>/dev/null || continue
      tesseract "$workdir/green.png" - --psm 7 -c tessedit_char_whitelist='Num:/0123456789XY ' 2>/dev/null |
        tr -s ' \n' '  '
      echo
    done
  done
}

# Prints the first visible window of the program whose text, read by the
# function $1, matches the pattern $2; the last text read is kept in
# $workdir/last_text.
window_with_text() {
  local reader=$1 pattern=$2 id text
  for id in $(xdotool search --onlyvisible --pid "$noxa_pid" 2>/dev/null); do
    text=$($reader "$id")
    echo "$text" >"$workdir/last_text"
    grep -qiE "$pattern" <<<"$text" && { echo "$id"; return 0; }
  done
  return 1
}

# Waits for a visible window of the program whose text, read by the given
# function, matches the pattern; prints its id.
wait_for_window_text() {
  wait_until 60 window_with_text "$1" "$2" && return 0
  echo "last text read: $(cat "$workdir/last_text" 2>/dev/null)" >&2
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

# Prints the program's main window (its largest, at least 200 pixels wide)
# when it is shown; true also once the program has ended, printing nothing.
main_window_or_end() {
  local window
  window=$(main_window_other_than)
  if [ -n "$window" ] && [ "$(xwininfo -id "$window" | awk '/Width:/ {print $2}')" -ge 200 ]; then
    echo "$window"
    return 0
  fi
  program_ended
}

# Waits up to $1 seconds (a few minutes unless given) for the program's main
# window and prints its id; fails when the program ends first.
wait_for_main_window() {
  local window
  window=$(wait_until "${1:-180}" main_window_or_end) && [ -n "$window" ] && echo "$window"
}

# Prints the first visible window whose name matches the pattern $1.
window_named() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}

# Waits up to $2 seconds for a visible window whose name matches the pattern
# $1; prints its id.
wait_for_window_named() {
  wait_until "${2:-60}" window_named "$1"
}

window_hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# Waits up to $2 seconds until the window $1 is no longer visible.
wait_until_gone() {
  wait_until "${2:-60}" window_hidden "$1"
}

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Waits until the window $1 has the keyboard. The program takes keys once a
# click or its own activation has given its window the X focus; keys sent
# before that would go elsewhere.
wait_for_focus() {
  wait_until 60 has_focus "$1"
}

press_return() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool key --clearmodifiers Return
}

# A visible window of the program other than the main window (an open popup
# menu), waited for; prints its id.
popup_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$noxa_pid" 2>/dev/null); do
    [ "$id" != "$main_window" ] && { echo "$id"; return 0; }
  done
  return 1
}

wait_for_popup() { wait_until 60 popup_window; }

# Keys go to the window under the pointer (there is no window manager), so
# the pointer rests in the view of $main_window, below the picture, and a
# click there makes the main window the active one. The view takes no mouse
# input.
point_at_view() {
  local width height left top
  read -r width height left top < <(window_box "$main_window")
  xdotool mousemove $((left + width / 2)) $((top + height * 3 / 4)) click 1
}

main_window_key() {
  point_at_view
  wait_for_focus "$main_window" || fail "the main window did not take the keyboard after a click"
  xdotool key --clearmodifiers "$@"
}

# OCR readings of a message box, enlarged three and four times, each on one
# line with its lines joined by '|'. Lines of '=' are not read as text.
box_text() {
  import -window "$1" "$workdir/box.png" 2>/dev/null || return 1
  local scale
  for scale in 300 400; do
    convert "$workdir/box.png" -colorspace Gray -resize "$scale%" "$workdir/box_big.png" 2>/dev/null &&
      tesseract "$workdir/box_big.png" - --psm 6 2>/dev/null | tr -s '\n' '|'
    echo
  done
}

# True when one reading of the box $1 matches every pattern after it; the
# readings are kept in $workdir/box_text, the first pattern missed in
# $workdir/box_missing.
box_reads() {
  local box=$1 text pattern
  shift
  text=$(box_text "$box")
  echo "$text" >"$workdir/box_text"
  for pattern in "$@"; do
    grep -qE -- "$pattern" <<<"$text" || { echo "$pattern" >"$workdir/box_missing"; return 1; }
  done
}

# Waits for the box captioned $1, waits for one of its readings to match
# every pattern given after it, and closes it with Return.
check_box() {
  local caption=$1 box
  shift
  box=$(wait_for_window_named "^$caption\$") || fail "no box captioned '$caption'"
  wait_until 30 box_reads "$box" "$@" ||
    fail "box '$caption' lacks '$(cat "$workdir/box_missing")' (read: $(cat "$workdir/box_text"))"
  local width height left top
  read -r width height left top < <(window_box "$box")
  xdotool mousemove $((left + width / 2)) $((top + height / 3))
  press_return "$box"
  wait_until_gone "$box" || fail "box '$caption' did not close on Return"
}

# The focused field of the file dialog $1 (its file name), found by its
# focus frame, the long lines of the highlight colour, in a fresh screenshot
# of the dialog ($workdir/dialog.png); prints "width height x y" of the frame
# within the dialog.
focused_field_box() {
  import -window "$1" "$workdir/dialog.png" 2>/dev/null || return 1
  colour_mask 'rgb(38,112,158)' 3% "$workdir/field.png" "$workdir/dialog.png" || return 1
  convert "$workdir/field.png" -morphology Open 'Rectangle:24x1' -format '%@' info: 2>/dev/null |
    awk -F'[x+]' '$1 >= 100 && $2 >= 10 { print $1, $2, $3, $4; found = 1 } END { exit !found }'
}

# The centre of that field on the screen, "x y".
focused_field_centre() {
  local width height left top w h x y
  read -r width height left top < <(window_box "$1")
  read -r w h x y < <(focused_field_box "$1") || return 1
  echo "$((left + x + w / 2)) $((top + y + h / 2))"
}

# Letters and digits in lower case, with the ones OCR mixes up made one:
# what a path and its reading have in common.
ocr_letters() { tr -cd '[:alnum:]' <<<"$1" | tr '[:upper:]' '[:lower:]' | tr 'i10' 'llo'; }

# True when the focused field of the dialog $1 reads the end of the path $2
# (its folder and file name): the dialog has taken what was typed.
field_reads() {
  local want w h x y text
  want=$(ocr_letters "$(basename "$(dirname "$2")")/$(basename "$2")")
  read -r w h x y < <(focused_field_box "$1") || return 1
  text=$(convert "$workdir/dialog.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -resize 300% \
    "$workdir/field_text.png" 2>/dev/null && tesseract "$workdir/field_text.png" - --psm 7 2>/dev/null)
  echo "$text" >"$workdir/field_read"
  grep -q "$want" <<<"$(ocr_letters "$text")"
}

# Clicks the name field of the dialog $1 once it has the keyboard, and
# types the path $2 in place of what it holds.
type_into_field() {
  local x y
  read -r x y < <(wait_until 60 focused_field_centre "$1") || return 1
  xdotool mousemove "$x" "$y" click 1
  wait_for_focus "$1" || return 1
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$2"
}

# Waits for the file dialog captioned $1, puts the path $2 in its file-name
# field in place of any name it proposes, and presses Return once the field
# reads it; fails unless the dialog then closes. A dialog still filling its
# file list can take keys elsewhere, or put its proposed name back, so the
# typing is repeated until the field shows the path; a repeat cannot garble
# it, since it selects everything typed before it.
choose_in_file_dialog() {
  local caption=$1 path=$2 dialog attempt taken=""
  dialog=$(wait_for_window_named "^$caption\$") || fail "no file dialog captioned '$caption'"
  for attempt in 1 2 3; do
    type_into_field "$dialog" "$path" || fail "no focused file-name field in the dialog '$caption'"
    wait_until 60 field_reads "$dialog" "$path" && { taken=1; break; }
    echo "the dialog '$caption' did not take the path (attempt $attempt; its field read: $(cat "$workdir/field_read"))"
  done
  [ -n "$taken" ] || fail "the dialog '$caption' never showed the path typed"
  # A completion list that the dialog opens late (under memcheck on a busy
  # machine) can take the Return and leave the dialog up with the path in
  # its field, its focus moved on; Return is pressed again then, and the
  # dialog's default button takes it. Each wait is minutes long, so a Return
  # still on its way is never doubled.
  for attempt in 1 2 3; do
    xdotool key Return
    wait_until_gone "$dialog" 60 && return 0
  done
  fail "the dialog '$caption' stayed after Return (it reads: $(read_text "$workdir/dialog.png"))"
}

# Opens the file at the path $1 through the open dialog, as Ctrl+O shows it.
open_through_dialog() {
  main_window_key ctrl+o
  choose_in_file_dialog Open "$1"
}
