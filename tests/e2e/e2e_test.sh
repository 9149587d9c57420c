#!/bin/bash
# SPDX-License-Identifier: MIT
# End to end in a real X server: the built calculator under Xvfb, driven with
# the mouse and keyboard by xdotool, its clipboard read with xclip.
# Usage: e2e_test.sh KALKULYATOR OUTPUT_DIR
set -euo pipefail

kalkulyator=$1
out=$2
mkdir -p "$out"
log="$out/e2e.log"
: >"$log"

fail() {
  echo "FAIL: $*" >&2
  echo "--- kalkulyator's output:" >&2
  cat "$log" >&2
  exit 1
}

# A display of our own, whatever number is free.
display_file=$(mktemp)
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$display_file")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

LC_ALL=ru_RU.UTF-8 "$kalkulyator" >"$log" 2>&1 &
app=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
keypad_top=$((HEIGHT - 347))                           # the keypad: 4 x 4 cells below the display
# shellcheck source=tests/e2e/window_lib.sh
source "$(dirname "$0")/window_lib.sh"

# Copies the display with the keyboard; waits until the clipboard says $1.
expect_display() {
  local shown=""
  xdotool key --clearmodifiers ctrl+c
  for _ in $(seq 50); do  # the program may be slow (sanitizers, a busy machine)
    shown=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$shown" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the display says '$shown', not $1"
}

# 7 + 5 = shows 12: select the display and copy it with the keyboard.
press 7 + 5 =
import -window "$window" "$out/kalkulyator.png"
xdotool mousemove --window "$window" 150 $((keypad_top - 26)) click 1
xdotool key --clearmodifiers ctrl+a
expect_display 12

# What a person reads on the display: its picture, read by OCR. The display
# lies TOP to TOP+53 logical pixels down the window, at SCALE device pixels
# each. Usage: read_display NAME TOP SCALE
read_display() {
  local scale=${3:-1}
  import -window "$window" "$out/$1.png"
  convert "$out/$1.png" -crop "$((WIDTH - 6 * scale))x$((47 * scale))+$((3 * scale))+$((($2 + 3) * scale))" +repage \
    -colorspace Gray -negate -resize "$((300 / scale))%" -threshold 50% "$out/$1-ocr.png"
  tesseract "$out/$1-ocr.png" - --psm 7 -c tessedit_char_whitelist='0123456789,-E…INFA' 2>/dev/null
}
display_top=$((keypad_top - 53))

# 1 / 3 = shows every digit of the result (the picture is the README's), and
# so do the negative and the longest results.
press C 1 / 3 =
expect_display "0,333333333333333"
[ "$(read_display one-third "$display_top")" = "0,333333333333333" ] || fail "1/3 does not read whole"
press C 0 - 1 = / 7 =
expect_display "-0,142857142857143"
[ "$(read_display minus-one-seventh "$display_top")" = "-0,142857142857143" ] || fail "-1/7 does not read whole"
printf '%s' "-8,88888888888888E-308" | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v
expect_display "-8,88888888888888E-308"
[ "$(read_display longest "$display_top")" = "-8,88888888888888E-308" ] ||
  fail "the longest result does not read whole"

# 5 / 0 = opens the message box, titled after the executable.
press 5 / 0 =
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^kalkulyator$' | head -1) ||
  fail "no message box on division by zero"
sleep 0.3
import -window root "$out/division-by-zero.png"
# A dialog of the main window, for the window manager to keep above it.
transient_for=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ -n "$transient_for" ] && [ $((transient_for)) = "$window" ] ||
  fail "the message box is not transient for the main window ($transient_for)"
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the message box is no dialog"
xdotool windowfocus "$box" key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^kalkulyator$' >/dev/null || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^kalkulyator$' >/dev/null && fail "the message box did not close"
# Typing goes on at once.
xdotool key 7
expect_display 7

# The keyboard as desktops have it. Enter presses the key that has the focus.
xdotool windowfocus "$window"  # the display's again, as a window manager would
xdotool key Escape Tab Return
expect_display 7
# Waits until the program shows $1 windows (menus are windows of their own).
expect_windows() {
  local shown=""
  for _ in $(seq 50); do
    shown=$(xdotool search --onlyvisible --classname kalkulyator | wc -l)
    [ "$shown" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2 ($shown windows shown)"
}
windows_before=$(xdotool search --onlyvisible --classname kalkulyator | wc -l)
# F10 opens the gear menu; Escape closes it and the focus is back on the key.
xdotool key F10
expect_windows $((windows_before + 1)) "F10 did not open the gear menu"
import -window root "$out/f10-menu.png"
xdotool key Escape
expect_windows "$windows_before" "Escape did not close the gear menu"
xdotool key Return
expect_display 77
# Shift+F10 opens the display's menu, as the Menu key does.
xdotool key shift+F10
expect_windows $((windows_before + 1)) "Shift+F10 did not open the display's menu"
import -window root "$out/shift-f10-menu.png"
xdotool key Escape
expect_windows "$windows_before" "Escape did not close the display's menu"

# The gear menu opens with the mouse; "Выход" is chosen with the keyboard.
windows_before=$(xdotool search --onlyvisible --classname kalkulyator | wc -l)
xdotool mousemove --window "$window" 15 8 click 1
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --classname kalkulyator | wc -l)" -gt "$windows_before" ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --classname kalkulyator | wc -l)" -gt "$windows_before" ] ||
  fail "the gear menu did not open"
sleep 0.2
import -window root "$out/gear-menu.png"
xdotool key Up Return
expect_exit_ok "$app"
app=""
# On a small screen at twice the scale the whole window still fits.
QT_SCALE_FACTOR=2 LC_ALL=ru_RU.UTF-8 "$kalkulyator" >>"$log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear at scale 2"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$out/scale-2.png"
[ "$((Y + HEIGHT))" -le 768 ] && [ "$((X + WIDTH))" -le 1024 ] ||
  fail "at scale 2 the window (${WIDTH}x${HEIGHT} at $X,$Y) leaves the 1024x768 screen"
xdotool windowfocus "$window"
printf '%s' "-8,88888888888888E-308" | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v
expect_display "-8,88888888888888E-308"
[ "$(read_display longest-at-scale-2 "$display_top" 2)" = "-8,88888888888888E-308" ] ||
  fail "at scale 2 the longest result does not read whole"
kill "$app"
wait "$app" 2>/dev/null || true
app=""

echo "e2e: 7+5=12 and 1/3 copied, division by zero shown, Enter on a key, F10, Shift+F10 and Escape,"
echo "  exit by the menu with status 0, scale 2 fits"
