#!/bin/bash
# SPDX-License-Identifier: MIT
# What a blind user hears: the calculator with the Orca screen reader on a
# private X server, D-Bus session and accessibility bus, its speech going
# through speech-dispatcher and espeak-ng into a null sound device. Orca's
# debug log says what it decided to speak (its SPEECH OUTPUT lines).
# Usage: orca_test.sh KALKULYATOR OUTPUT_DIR
set -euo pipefail

kalkulyator=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
log="$out/kalkulyator.log"
speech="$out/orca-debug.log"
: >"$log"
: >"$speech"

fail() {
  echo "FAIL: $*" >&2
  echo "--- what Orca said:" >&2
  said_since 1 >&2 || true
  echo "--- kalkulyator's output:" >&2
  cat "$log" >&2
  exit 1
}
for tool in orca speech-dispatcher xdotool xclip Xvfb dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/ensure-packages test)"; exit 77; }
done

# Everything of the session lives in the output folder: home, settings,
# runtime folder (speech-dispatcher's socket), sound configuration.
home="$out/home"
mkdir -p "$home/orca" "$home/.config/speech-dispatcher" "$out/runtime"
chmod 700 "$out/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$out/runtime"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS
printf 'pcm.!default { type null }\n' >"$out/asound.conf"
export ALSA_CONFIG_PATH="$out/asound.conf"
cat >"$home/.config/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
CONF
# Orca writes its debug log in blocks; a line at a time lets the test wait
# for each line as it comes.
cat >"$home/orca/orca-customizations.py" <<'PY'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
PY

xvfb="" bus="" launcher="" speechd="" orca="" app=""
display_file="$out/display" address_file="$out/bus-address"
# Stops a process by its id, at once if it does not end by itself.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
}
cleanup() {
  stop "$app"
  stop "$orca"  # Orca may not heed SIGTERM
  stop "$speechd"
  # The accessibility bus launcher was started by our session bus; it stops
  # its own bus and registry.
  stop "$launcher"
  stop "$bus"
  stop "$xvfb"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
xvfb=$!
dbus-daemon --session --nofork --print-address=6 6>"$address_file" 2>/dev/null &
bus=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && [ -s "$address_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || fail "Xvfb did not start"
[ -s "$address_file" ] || fail "the D-Bus session did not start"
DISPLAY=":$(cat "$display_file")"
export DISPLAY
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$address_file")
export DBUS_SESSION_BUS_ADDRESS

# speech-dispatcher in the foreground, so that its id is ours to stop.
speech-dispatcher --run-single --timeout 0 --config-dir "$home/.config/speech-dispatcher" \
  --log-dir "$out" --log-level 1 >"$out/speech-dispatcher.out" 2>&1 &
speechd=$!
for _ in $(seq 300); do
  [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] || fail "speech-dispatcher did not start"

# The lines Orca spoke after line $1 of its log, one a line.
said_since() {
  tail -n +"$1" "$speech" | sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{.*/\1/p"
}
mark() { wc -l <"$speech"; }
# A phrase without the spaces at its ends and the punctuation at its end
# (Orca 43 ends some of its own phrases with a full stop, Orca 48 does not),
# and a push button by the name Orca 48 gives it ("button").
bare() { sed 's/^ *//; s/[ .!?]*$//; s/ push button$/ button/'; }
# Waits until Orca has said exactly $2 (punctuation at the end aside) since line $1.
expect_said() {
  local wanted
  wanted=$(bare <<<"$2")
  for _ in $(seq 200); do
    said_since "$1" | bare | grep -qxF -- "$wanted" && return 0
    sleep 0.1
  done
  fail "Orca did not say '$2'"
}
# Waits until Orca echoes a press of Shift, which comes after all it had to
# say before; then counts how often it said $2 since line $1.
times_said() {
  local sentinel
  sentinel=$(mark)
  xdotool key shift
  expect_said "$sentinel" "left shift"
  said_since "$1" | bare | grep -cxF -- "$(bare <<<"$2")" || true
}

# Orca refuses to start while another Orca of the same user runs anywhere on
# the machine (another session, a test running beside this one). This
# session is a world of its own, so the real Orca starts with that one check
# left out.
orca_main=$(command -v orca)
LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/bin/python3 - --user-prefs "$home/orca" --disable braille \
  --debug-file "$speech" >"$out/orca.out" 2>&1 <<PY &
import sys
orca = {"__name__": "orca_in_test", "__file__": "$orca_main"}
exec(compile(open("$orca_main").read(), "$orca_main", "exec"), orca)
orca["otherOrcas"] = lambda: []
sys.exit(orca["main"]())
PY
orca=$!
disown "$orca"  # stopped by its id, without a word from the shell
expect_said 1 "Screen reader on."
launcher=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>/dev/null | awk '/uint32/ {print $2}')

start=$(mark)
LC_ALL=ru_RU.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$kalkulyator" >"$log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear"
xdotool windowfocus "$window"  # as a window manager does with a new window
expect_said "$start" "Калькулятор frame."
expect_said "$start" "Дисплей read only text."
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
keypad_top=$((HEIGHT - 347))
# shellcheck source=tests/e2e/window_lib.sh
source "$(dirname "$0")/../e2e/window_lib.sh"

echo "Keyboard: 1 / 3 Enter"
step=$(mark)
xdotool type --delay 150 "1/3"
xdotool key Return
expect_said "$step" "0,333333333333333"
count=$(times_said "$step" "0,333333333333333")
[ "$count" = 1 ] || fail "the result was said $count times"

echo "Mouse: C 2 + 3 ="
step=$(mark)
press C
expect_said "$step" 0
press 2
expect_said "$step" 2
press +
expect_said "$step" плюс
press 3 =
expect_said "$step" 5
count=$(times_said "$step" 5)
[ "$count" = 1 ] || fail "the result 5 was said $count times"

# Copies the display with the keyboard; waits until the clipboard says $1.
expect_display() {
  local shown=""
  xdotool key --clearmodifiers ctrl+c
  for _ in $(seq 50); do
    shown=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$shown" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the display says '$shown', not $1"
}

echo "Paste"
printf '%s' "-42" | xclip -selection clipboard
step=$(mark)
xdotool key --clearmodifiers ctrl+v
expect_said "$step" -42
count=$(times_said "$step" -42)
[ "$count" = 1 ] || fail "the pasted value was said $count times"

echo "Keyboard: 1 2 Backspace Backspace"
xdotool key Escape
xdotool type --delay 150 "12"
expect_display 12
step=$(mark)
xdotool key BackSpace
expect_display 1
expect_said "$step" 1
count=$(times_said "$step" 12)
[ "$count" = 0 ] || fail "after Backspace Orca said the old number 12"
step=$(mark)
xdotool key BackSpace  # the only digit: the display shows 0, which is said
expect_display 0
expect_said "$step" 0

echo "Division by zero"
step=$(mark)
press 5 / 0 =
expect_said "$step" "Деление на ноль!"
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^kalkulyator$' | head -1) || fail "no message box"
xdotool windowfocus "$box" key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^kalkulyator$' >/dev/null || break
  sleep 0.1
done
step=$(mark)
xdotool windowfocus "$window"  # as a window manager does when the box is gone
expect_said "$step" "Дисплей read only text."

echo "Tab through the keypad"
step=$(mark)
for name in семь восемь девять разделить четыре пять шесть умножить один два три минус ноль сбросить равно плюс; do
  xdotool key Tab
  expect_said "$step" "$name push button."
  step=$(mark)
done

echo "Tab to 7, Enter"
xdotool key Tab  # back on the display
expect_said "$step" "Дисплей read only text."
xdotool key Escape Tab
step=$(mark)
xdotool key Return
expect_said "$step" 7
expect_display 7
step=$(mark)
xdotool key space  # Space presses it too, and the new number is said
expect_said "$step" 77

echo "F10"
step=$(mark)
xdotool key F10
expect_said "$step" "Закрепить размер окна check box not checked."
step=$(mark)
xdotool key Down  # the second check item, a toggle too
expect_said "$step" "Размер окна по умолчанию check box not checked."
step=$(mark)
xdotool key Down  # past the separator, a command stays a plain item
expect_said "$step" "Выход."
step=$(mark)
xdotool key Escape  # the focus goes back to the key
expect_said "$step" "семь push button."
# Once checked, the item says so; its caption stays as it was.
step=$(mark)
xdotool key F10
expect_said "$step" "Закрепить размер окна check box not checked."
step=$(mark)
xdotool key Return
expect_said "$step" "семь push button."
step=$(mark)
xdotool key F10
expect_said "$step" "Закрепить размер окна check box checked."
step=$(mark)
xdotool key Escape
expect_said "$step" "семь push button."

# The display's menu is made anew each time; its items are read each time.
# A menu is opened once the window has the focus back on the key: a key
# pressed while the last menu is still closing can be lost.
for _ in 1 2; do
  xdotool key shift+F10
  step=$(mark)
  xdotool key Down
  expect_said "$step" "Копировать."
  step=$(mark)
  xdotool key Escape
  expect_said "$step" "семь push button."
done

echo "Journal: a result taken back by the display's menu"
# The menu's last item opens the journal, newest line first: 2 + 3 = 5.
xdotool key shift+F10
step=$(mark)
xdotool key Up
expect_said "$step" "Журнал."
step=$(mark)
xdotool key Right
expect_said "$step" "2 + 3 = 5."
step=$(mark)
xdotool key Return
expect_said "$step" 5
count=$(times_said "$step" 5)
[ "$count" = 1 ] || fail "the result taken back was said $count times"
expect_display 5

echo "Journal: a result taken back by Up on the display"
step=$(mark)
xdotool key shift+Tab  # from the key back to the display
expect_said "$step" "Дисплей read only text."
step=$(mark)
xdotool key Up Up  # 5 again, then the older 1/3
expect_said "$step" "0,333333333333333"
count=$(times_said "$step" "0,333333333333333")
[ "$count" = 1 ] || fail "the result taken back by Up was said $count times"
expect_display "0,333333333333333"

echo "orca: the window and display announced, 1/3 Enter and mouse C 2 + 3 = heard once each, paste heard,"
echo "  Backspace heard as the number left (never the old one), down to 0,"
echo "  division by zero, the 16 keys by Tab, Tab to 7 and Enter or Space, F10 and Escape, the check items as toggles,"
echo "  the display's menu opened twice, a journal line taken back by the menu and by Up, each said once"
