#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows calculator under Wine, on the session's private X server,
# driven as the X11 end-to-end test drives the Linux one: xdotool clicks,
# the clipboard (Wine shares it with X) read with xclip; what Windows itself
# knows of the window is asked with window_probe.exe.
# Usage: window_test.sh STATE_DIR KALKULYATOR.EXE WINDOW_PROBE.EXE OUTPUT_DIR
set -euo pipefail

state=$1
kalkulyator=$2
probe=$3
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
prepare_window_test "$4"
show_on_failure "kalkulyator's output" 'cat "$log"'

# Windows' regional settings follow the locale under Wine: a decimal comma.
LC_ALL=ru_RU.UTF-8 wine "$kalkulyator" >"$log" 2>&1 &
app=$!

wait_until 30 find_window || fail "the window did not appear"
title=$(xdotool getwindowname "$window")
[ "$title" = "Калькулятор" ] || fail "the window is titled '$title', not Калькулятор"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no icon"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
keypad_top=$((HEIGHT - keypad_height))

# Selects the display, copies it and waits until the clipboard says $1.
expect_selected_display() {
  xdotool mousemove --window "$window" 150 $((keypad_top - 26)) click 1
  xdotool key --clearmodifiers ctrl+a
  expect_display "$1"
}

# What Windows knows of the window (window_probe.exe); with "maximize" or
# "restore" after the title, the title-bar button's command first.
probe() { wine_run "$probe" "$@" >"$out/probe" && tr -d '\r' <"$out/probe"; }
field() { sed -n "s/^$1 //p" <<<"$2"; }

press 7 + 5 =
sleep 0.3
import -window "$window" "$out/kalkulyator.png"
expect_selected_display 12
# The decimal separator of the regional settings.
press 1 / 8 =
expect_selected_display "0,125"

# 5 / 0 = opens the message box, titled after the executable.
press 5 / 0 =
wait_until 10 eval '[ -n "$(shown_named kalkulyator)" ]' || fail "no message box titled kalkulyator on division by zero"
sleep 0.3
import -window root "$out/division-by-zero.png"
box_probe=$(probe kalkulyator) || fail "Windows does not find the message box"
[ "$(field "minimize button" "$box_probe")$(field "maximize button" "$box_probe")" = 00 ] ||
  fail "the message box has a minimize or maximize button: $box_probe"
xdotool key Return
wait_until 5 eval '[ -z "$(shown_named kalkulyator)" ]' || fail "the message box did not close"

# Opens the gear menu with the mouse and picks an item with the keyboard.
menu() {
  xdotool mousemove --window "$window" 15 8 click 1
  # the popup takes the application's name
  wait_until 5 eval '[ -n "$(shown_named kalkulyator)" ]' || fail "the gear menu did not open"
  sleep 0.2
  [ -z "${1:-}" ] || import -window root "$1"
  xdotool key "$2" Return
}
# Waits for the window's frame to have (1) or lack (0) its sizing border.
sizing_border() { [ "$(field "sizing border" "$(probe "Калькулятор")")" = "$1" ]; }

# "Закрепить размер окна": the frame loses its sizing border, so it cannot
# be dragged to a new size, but keeps its maximize button; the contents keep
# their size.
before=$(probe "Калькулятор") || fail "Windows does not find the window by its title"
[ "$(field "sizing border" "$before")$(field "maximize button" "$before")" = 11 ] ||
  fail "the unlocked window has no sizing border or no maximize button: $before"
[ "$(field min "$before")" != "$(field size "$before")" ] ||
  fail "the window cannot be resized before the size is locked: $before"
unlocked_size=$(field client "$before")
menu "" Down
wait_until 10 sizing_border 0 || fail "after Закрепить размер окна the frame can still be dragged: $(probe "Калькулятор")"
locked=$(probe "Калькулятор")
[ "$(field "maximize button" "$locked")" = 1 ] || fail "the locked window has no maximize button: $locked"
wait_until 10 eval '[ "$(field client "$(probe "Калькулятор")")" = "$unlocked_size" ]' ||
  fail "locking changed the size: $(probe "Калькулятор")"
# The maximize button maximizes it, and the contents (the keypad) grow
# with it. Windows' own figures: with no window manager on the X server,
# Wine maximizes the Windows window but leaves its X window as it was.
maximized=$(probe "Калькулятор" maximize)
[ "$(field maximized "$maximized")" = 1 ] || fail "the maximize button left the locked window: $maximized"
client=$(field client "$maximized")
screen=$(field screen "$maximized")
[ "${client%x*}" -ge "${screen%x*}" ] && [ "${client#*x}" -gt $((${screen#*x} - 60)) ] ||
  fail "maximized, the locked window's contents are $client on a $screen screen"
import -window root "$out/locked-maximized.png"
restored=$(probe "Калькулятор" restore)
[ "$(field maximized "$restored")" = 0 ] || fail "the restore button left the window maximized: $restored"
wait_until 10 eval '[ "$(field client "$(probe "Калькулятор")")" = "$unlocked_size" ]' ||
  fail "restored, the locked window is not $unlocked_size: $(probe "Калькулятор")"
import -window root "$out/locked-restored.png"
# Chosen again, it unlocks: the sizing border is back.
menu "" Down
wait_until 10 sizing_border 1 || fail "unlocked, the frame has no sizing border: $(probe "Калькулятор")"
menu "$out/gear-menu.png" Up # "Выход"

expect_clean_exit "$app" Выход
app=""
echo "windows window: title, icon, 7+5=12, 1/8=0,125, division by zero, size locked, exit with status 0"
