#!/bin/bash
# SPDX-License-Identifier: MIT
# End to end in a real X server: the built calculator under Xvfb and a
# window manager (openbox, GNOME's mutter or KDE's KWin), with a panel and a
# dock at the screen's edges, driven with the mouse and keyboard by xdotool,
# its clipboard read with xclip.
# Usage: e2e_test.sh KALKULYATOR DOCK_WINDOW OUTPUT_DIR [openbox|mutter|kwin]
# Conditions are handed to wait_until as strings for eval, read when polled.
# shellcheck disable=SC2016,SC2034
set -euo pipefail

kalkulyator=$(realpath -m "$1")
dock_window=$(realpath -m "$2")
out=$3
wm=${4:-openbox}
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/core* "$out"/crash.txt
log="$out/e2e.log"
: >"$log"

# shellcheck source=tests/lib/x11_desktop.sh
source "$(dirname "$0")/../lib/x11_desktop.sh"
# shellcheck source=tests/lib/display.sh
source "$(dirname "$0")/../lib/display.sh"
show_on_failure "kalkulyator's output" 'cat "$log"'
show_on_failure "$wm's output" 'cat "$out/wm.log"'
session_start
start_x_server 1024x768
start_session_bus
start_panels "$dock_window"
start_window_manager "$wm" "$out/wm.log"

# Starts the program in the Russian locale, with the environment's
# variables $@ (for a run "$1"); waits until the window manager has framed
# its window (`window`).
start_program() {
  (run_with_core_dumps env "$@" LC_ALL=ru_RU.UTF-8 "$kalkulyator") >>"$log" 2>&1 &
  app=$!
  session_track "$app"
  watch_app "$app"
  window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
    fail "the window did not appear${1:+ with $1}"
  # Placed once the window manager has framed it.
  wait_until 20 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q =" || fail "$wm did not frame the window"
}
start_program
[ "$(xdotool getwindowname "$window")" = "Калькулятор" ] || fail "the window's title is not Калькулятор"
xprop -id "$window" WM_CLASS | grep -q '"kalkulyator"' || fail "the window's class is not kalkulyator"
# The frame, not only the contents, is centred on the room the panels
# leave.
wait_until 10 centred_in_work_area "$window" ||
  fail "$wm: the frame (${WIDTH}x${HEIGHT} at $X,$Y, drawn: $DRAWN) is not centred on the work area $(work_area)"
geometry "$window"                                     # X, Y, WIDTH, HEIGHT
# shellcheck source=tests/lib/keypad.sh
source "$(dirname "$0")/../lib/keypad.sh"
keypad_top=$((HEIGHT - keypad_height)) # the keypad: 4 x 4 cells below the display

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
# Whether the display reads $4 (read_display's NAME TOP SCALE before it).
# The text copied from the display is there before it is painted: on a busy
# machine a picture taken at once can still show the number before.
display_reads() { [ "$(read_display "$1" "$2" "$3")" = "$4" ]; }
display_top=$((keypad_top - 53))

# 1 / 3 = shows every digit of the result (the picture is the README's), and
# so do the negative and the longest results.
press C 1 / 3 =
expect_display "0,333333333333333"
wait_until 3 display_reads one-third "$display_top" 1 "0,333333333333333" || fail "1/3 does not read whole"
press C 0 - 1 = / 7 =
expect_display "-0,142857142857143"
wait_until 3 display_reads minus-one-seventh "$display_top" 1 "-0,142857142857143" ||
  fail "-1/7 does not read whole"
printf '%s' "-8,88888888888888E-308" | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v
expect_display "-8,88888888888888E-308"
wait_until 3 display_reads longest "$display_top" 1 "-8,88888888888888E-308" ||
  fail "the longest result does not read whole"

# 5 / 0 = opens the message box, titled after the executable. The program's
# own windows only: mutter 48's frame windows carry their client's title.
message_box_search() {
  local id
  for id in $(xdotool search --onlyvisible --name '^kalkulyator$'); do
    xprop -id "$id" WM_CLASS | grep -q '"kalkulyator"' && echo "$id"
  done
  return 0
}
press 5 / 0 =
wait_until 10 eval '[ -n "$(message_box_search)" ]' && box=$(message_box_search | head -1) ||
  fail "no message box on division by zero"
# Its frame too is centred on the work area, not on the screen or the window.
wait_until 10 centred_in_work_area "$box" ||
  fail "$wm: the message box's frame (${WIDTH}x${HEIGHT} at $X,$Y, drawn: $DRAWN) is not centred on the work area" \
    "$(work_area)"
geometry "$window"  # X, Y, WIDTH, HEIGHT: the main window's again
sleep 0.3
import -window root "$out/division-by-zero.png"
# A dialog of the main window, for the window manager to keep above it.
transient_for=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ -n "$transient_for" ] && [ $((transient_for)) = "$window" ] ||
  fail "the message box is not transient for the main window ($transient_for)"
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the message box is no dialog"
# No minimize or maximize button asked for (Motif decorations 0x20, 0x40),
# and no maximize offered. Minimizing is the window manager's to allow:
# openbox lets any window be minimized from its window menu (it draws only
# the buttons asked for), and KWin ignores the Motif hint and minimizes a
# dialog together with its main window.
decorations=$(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f3)
[ $((decorations & 0x60)) = 0 ] || fail "the message box asks for minimize or maximize buttons ($decorations)"
box_actions=$(allowed_actions "$box")
grep -qw CLOSE <<<"$box_actions" || fail "$wm: the message box cannot be closed ($box_actions)"
grep -Eqw 'MAXIMIZE_HORZ|MAXIMIZE_VERT' <<<"$box_actions" && fail "$wm: the message box can be maximized ($box_actions)"
[ "$wm" != mutter ] || ! grep -qw MINIMIZE <<<"$box_actions" || fail "$wm: the message box can be minimized ($box_actions)"
xdotool windowfocus "$box" key Return
wait_until 5 eval '[ -z "$(message_box_search)" ]' || fail "the message box did not close"
# Typing goes on at once.
xdotool key 7
expect_display 7

# The keyboard as desktops have it. Enter presses the key that has the focus.
xdotool windowfocus "$window"  # the display's again, as a window manager would
xdotool key Escape Tab Return
expect_display 7
# Waits until the program shows $1 windows (menus are windows of their own).
windows_shown() { xdotool search --onlyvisible --classname kalkulyator | wc -l; }
expect_windows() {
  local wanted=$1
  wait_until 5 eval '[ "$(windows_shown)" = "$wanted" ]' || fail "$2 ($(windows_shown) windows shown)"
}
windows_before=$(windows_shown)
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

# The journal, as a person reads it: the display's menu, its last item
# opened with the keyboard, the submenu's picture read by OCR. Newest first:
# the four calculations above (the division by zero left no line).
xdotool key shift+F10
expect_windows $((windows_before + 1)) "Shift+F10 did not open the display's menu"
menus=$(xdotool search --onlyvisible --classname kalkulyator | sort)
xdotool key Up Right
expect_windows $((windows_before + 2)) "Up and Right did not open the journal"
journal_menu=$(comm -13 <(echo "$menus") <(xdotool search --onlyvisible --classname kalkulyator | sort))
sleep 0.3
import -window root "$out/journal-menu.png"
crop=$(geometry "$journal_menu" && echo "${WIDTH}x${HEIGHT}+${X}+${Y}")  # in a subshell: WIDTH stays the window's
# Light text on a dark menu, the first line on the highlight: negated, the
# thin "/" stays whole at four times the size.
convert "$out/journal-menu.png" -crop "$crop" +repage -colorspace Gray -negate -resize 400% -threshold 50% \
  "$out/journal-menu-ocr.png"
# Read as one column of lines (--psm 4): the check item's mark, to the left
# of the text, then stays out of it.
journal_read=$(tesseract "$out/journal-menu-ocr.png" - -l rus --psm 4 \
  -c tessedit_char_whitelist='0123456789+-/=, КопироватьжурналОчиститьСохранять' 2>/dev/null | sed '/^ *$/d' | tr -d ' ')
expected=$(printf '%s\n' "-1/7=-0,142857142857143" "0-1=-1" "1/3=0,333333333333333" "7+5=12" \
  "Копироватьжурнал" "Очиститьжурнал" "Сохранятьжурнал")
[ "$journal_read" = "$expected" ] || fail "the journal reads '$journal_read'"
# Its first line, chosen, takes the result back into the display.
xdotool key Return
expect_windows "$windows_before" "the journal's menu did not close"
expect_display "-0,142857142857143"

# Opens window $1's gear menu with the mouse; waits for it to be shown.
open_gear_menu() {
  local before
  before=$(windows_shown)
  xdotool mousemove --window "$1" 15 8 click 1
  wait_until 10 eval '[ "$(windows_shown)" -gt "$before" ]' || fail "the gear menu did not open"
}

# Opens window $1's gear menu and picks the item $2 steps down (1 locks the
# size, 2 is the default size); waits for the window's size hints to change.
choose_size_item() {
  local hints i
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  open_gear_menu "$1"
  for ((i = 0; i < $2; i++)); do xdotool key Down; done
  xdotool key Return
  wait_until 10 sh -c "[ \"\$(xprop -id $1 WM_NORMAL_HINTS)\" != '$hints' ]" ||
    fail "the gear menu's item $2 changed nothing"
}

# Clicks the keys $3... of a keypad that fills the window $1 from $2 pixels
# below its top, however large the window has grown.
press_in_grid() {
  local window=$1 keypad_top=$2 keypad_height
  shift 2
  geometry "$window"
  keypad_height=$((HEIGHT - keypad_top))
  press "$@"
}

# The size lock, as a user meets it: window $1 at its start size, which is
# also its default size here. Screenshots go to $2.
check_size_lock() {
  local window=$1 out=$2 start dragged way ways=(title ewmh) allowed
  [ -n "$maximize_key" ] && ways+=(key)
  start=$(size_of "$window")
  local above_keypad=$((HEIGHT - keypad_height))
  # Unlocked, a drag resizes the window (so the drags below are real).
  drag_frame "$window"
  dragged=$(size_of "$window")
  [ "$dragged" != "$start" ] || fail "$wm: a drag did not resize the unlocked window"

  # «Размер окна по умолчанию»: the default size, locked.
  choose_size_item "$window" 2
  wait_until 10 eval '[ "$(size_of "$window")" = "$start" ]' || fail "$wm: the default size is $(size_of "$window")"
  drag_frame "$window"
  [ "$(size_of "$window")" = "$start" ] || fail "$wm: a drag resized the locked window to $(size_of "$window")"
  allowed=$(allowed_actions "$window")
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE CLOSE MOVE; do
    grep -qw "$action" <<<"$allowed" || fail "$wm: the locked window cannot $action ($allowed)"
  done
  # Maximized by each of the desktop's means: the keypad grows with it.
  for way in "${ways[@]}"; do
    maximize "$window" "$way"
    wait_until 10 fills_work_area "$window" || fail "$wm: maximized ($way), the locked window's frame is" \
      "${WIDTH}x${HEIGHT} at $X,$Y (drawn: $DRAWN), the work area $(work_area)"
    press_in_grid "$window" "$above_keypad" C 1 / 3 =
    expect_display "0,333333333333333"
    [ "$way" = title ] && import -window root "$out/$wm-locked-maximized.png"
    restore "$window" "$way"
    wait_until 10 eval '[ "$(size_of "$window")" = "$start" ]' ||
      fail "$wm: restored ($way), the locked window is $(size_of "$window"), not $start"
  done
  import -window root "$out/$wm-locked-restored.png"

  # Unlocked while maximized: restored, it has its old size and can be
  # dragged again.
  maximize "$window" ewmh
  choose_size_item "$window" 2
  restore "$window" ewmh
  wait_until 10 eval '[ "$(size_of "$window")" = "$start" ]' || fail "$wm: restored after unlocking: $(size_of "$window")"
  drag_frame "$window"
  dragged=$(size_of "$window")
  [ "$dragged" != "$start" ] || fail "$wm: a drag did not resize the window unlocked while maximized"

  # «Закрепить размер окна» holds the dragged size, through a maximize;
  # chosen again, it unlocks.
  choose_size_item "$window" 1
  drag_frame "$window"
  [ "$(size_of "$window")" = "$dragged" ] || fail "$wm: a drag resized the window locked at $dragged"
  maximize "$window" title
  restore "$window" title
  wait_until 10 eval '[ "$(size_of "$window")" = "$dragged" ]' || fail "$wm: restored, the lock lost $dragged"
  # Unlocked again, it can be made smaller than the size it was locked at.
  choose_size_item "$window" 1
  drag_frame "$window" -100 -80
  local width height
  IFS=x read -r width height <<<"$(size_of "$window")"
  [ "$width" -lt "${dragged%x*}" ] && [ "$height" -lt "${dragged#*x}" ] ||
    fail "$wm: unlocked again, a drag did not make the window smaller than $dragged (${width}x$height)"
  allowed=$(allowed_actions "$window")
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE CLOSE RESIZE; do
    grep -qw "$action" <<<"$allowed" || fail "$wm: after the lock steps the window cannot $action ($allowed)"
  done
}

# The size lock: no drag resizes the window, the desktop still maximizes it.
check_size_lock "$window" "$out"

# The gear menu opens with the mouse; "Выход" is chosen with the keyboard.
open_gear_menu "$window"
sleep 0.2
import -window root "$out/gear-menu.png"
xdotool key Up Return
expect_clean_exit "$app" Выход
session_forget "$app"
# On a small screen at twice the scale the whole window still fits, beside
# the panels.
start_program QT_SCALE_FACTOR=2
IFS=, read -r area_x area_y area_width area_height <<<"$(work_area)"
# The frame in the work area, at start and at the default size.
for step in start default-size; do
  [ "$step" = default-size ] && choose_size_item "$window" 2
  visible_frame "$window"
  import -window root "$out/scale-2-$step.png"
  [ "$X" -ge "$area_x" ] && [ "$Y" -ge "$area_y" ] && [ "$((X + WIDTH))" -le "$((area_x + area_width))" ] &&
    [ "$((Y + HEIGHT))" -le "$((area_y + area_height))" ] ||
    fail "at scale 2 the frame (${WIDTH}x${HEIGHT} at $X,$Y, $step) leaves the work area $(work_area)"
done
geometry "$window"
xdotool windowfocus "$window"
printf '%s' "-8,88888888888888E-308" | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v
expect_display "-8,88888888888888E-308"
wait_until 3 display_reads longest-at-scale-2 "$display_top" 2 "-8,88888888888888E-308" ||
  fail "at scale 2 the longest result does not read whole"
watch_app ""
stop_process "$app"
session_forget "$app"

# Nothing the window manager found to say about the program.
grep -Ei "kalkulyator|Калькулятор|$(printf '0x%x' "$window")" "$wm_log" &&
  fail "$wm has warnings about the program"

echo "e2e ($wm): window and message box centred beside the panels, 7+5=12 and 1/3 copied, division by zero shown,"
echo "  Enter on a key, F10, Shift+F10 and Escape, the journal read by OCR and a line taken back,"
echo "  the size lock (unlocked, smaller again), exit by the menu with status 0, scale 2 fits"
