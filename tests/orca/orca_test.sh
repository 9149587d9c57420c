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

for tool in orca speech-dispatcher xdotool xclip Xvfb dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/ensure-packages test)"; exit 77; }
done
# shellcheck source=tests/lib/session.sh
source "$(dirname "$0")/../lib/session.sh"
# shellcheck source=tests/lib/display.sh
source "$(dirname "$0")/../lib/display.sh"
# shellcheck source=tests/lib/keypad.sh
source "$(dirname "$0")/../lib/keypad.sh"
show_on_failure "what Orca said" 'grep -o "SPEECH OUTPUT: .*" "$speech"'
show_on_failure "kalkulyator's output" 'cat "$log"'

# Everything of the session lives in its folder: home, settings, runtime
# folder (speech-dispatcher's socket), sound configuration.
session_start
speechd_config="$XDG_CONFIG_HOME/speech-dispatcher"
mkdir -p "$HOME/orca" "$speechd_config"
printf 'pcm.!default { type null }\n' >"$session_dir/asound.conf"
export ALSA_CONFIG_PATH="$session_dir/asound.conf"
cat >"$speechd_config/speechd.conf" <<'CONF'
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
CONF
# Orca writes its debug log in blocks; a line at a time lets the test wait
# for each line as it comes.
cat >"$HOME/orca/orca-customizations.py" <<'CUSTOM'
import orca.debug
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
CUSTOM
start_x_server 1024x768
start_session_bus
start_accessibility_bus

# speech-dispatcher in the foreground, so that its id is ours to stop.
speech-dispatcher --run-single --timeout 0 --config-dir "$speechd_config" \
  --log-dir "$out" --log-level 1 >"$out/speech-dispatcher.out" 2>&1 &
session_track $!
wait_until 30 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" || fail "speech-dispatcher did not start"

# The lines Orca spoke after line $1 of its log, one a line. Orca 43 says a
# selection's change as the text and then "selected" (or "unselected") on a
# line of its own: the two are one phrase.
said_since() {
  tail -n +"$1" "$speech" | sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *{.*/\1/p" |
    awk '/^(un)?selected$/ && held != "" { print held " " $0; held = ""; next }
         { if (held != "") print held; held = $0 }
         END { if (held != "") print held }'
}
mark() { wc -l <"$speech"; }
# A phrase without the spaces at its ends and the punctuation at its end
# (Orca 43 ends some of its own phrases with a full stop, Orca 48 does not),
# and a push button by the name Orca 48 gives it ("button").
bare() { sed 's/^ *//; s/[ .!?]*$//; s/ push button$/ button/'; }
# Waits until Orca has said exactly $2 (punctuation at the end aside) since line $1.
said_after() { said_since "$1" | bare | grep -qxF -- "$(bare <<<"$2")"; }
expect_said() { wait_until 20 said_after "$1" "$2" || fail "Orca did not say '$2'"; }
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
LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/bin/python3 - --user-prefs "$HOME/orca" --disable braille \
  --debug-file "$speech" >"$out/orca.out" 2>&1 <<PY &
import sys
orca = {"__name__": "orca_in_test", "__file__": "$orca_main"}
exec(compile(open("$orca_main").read(), "$orca_main", "exec"), orca)
orca["otherOrcas"] = lambda: []
sys.exit(orca["main"]())
PY
session_track $!
disown $!  # stopped by its id, without a word from the shell
expect_said 1 "Screen reader on."

start=$(mark)
LC_ALL=ru_RU.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$kalkulyator" >"$log" 2>&1 &
app=$!
session_track $app
window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear"
xdotool windowfocus "$window"  # as a window manager does with a new window
expect_said "$start" "Калькулятор frame."
expect_said "$start" "Дисплей read only text."
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
keypad_top=$((HEIGHT - keypad_height))

# What a user does in one step: keys, a text typed, keypad keys clicked
# with the mouse, a text pasted, the window given the focus.
key() { xdotool key "$@"; }
text() { xdotool type --delay 150 "$1"; }
click() { click_key_with=click_key_as_a_person press "$@"; }
# A person's click lasts a moment, and the screen reader takes the press
# within it; xdotool's click lasts none. What Orca makes of a click depends
# on that order: Orca 43 asks which window is active when it takes the
# press, and if the message box the click opened is up by then, it takes
# the box as already active and says only its button. So the button is
# held until Orca has taken the press (its log says so), however busy the
# machine is.
presses_taken() { grep -c '^^^^^^ .*\(mouse:button:1p\|MOUSE:BUTTON:1P\)' "$speech" || true; }
more_presses_taken() { [ "$(presses_taken)" -gt "$1" ]; }
click_key_as_a_person() {
  local taken
  taken=$(presses_taken)
  point_at_key "$@"
  xdotool mousedown 1
  wait_until 20 more_presses_taken "$taken" || fail "Orca did not take the press of the mouse button"
  xdotool mouseup 1
}
paste() {
  printf '%s' "$1" | xclip -selection clipboard
  xdotool key --clearmodifiers ctrl+v
}
focus() { xdotool windowfocus "$window"; }  # as a window manager does

# step ACTION [SAID [THEN...]]: does ACTION (one of the above with its
# words) and waits until Orca says SAID after it (none: nothing to wait
# for). THEN, checked in their order: "once" (SAID is said once only),
# "never:TEXT" (TEXT is not said), "also:TEXT" (TEXT is said too),
# "display:TEXT" (the display shows TEXT), "said" (where SAID is waited
# for, if not first).
step() {
  local action=$1 said=${2:-} check count since
  shift $(($# < 2 ? $# : 2))
  since=$(mark)
  # shellcheck disable=SC2086  # the action's words
  $action
  [ -z "$said" ] || [[ " $* " == *" said "* ]] || expect_said "$since" "$said"
  for check in "$@"; do
    case "$check" in
      said) expect_said "$since" "$said" ;;
      once)
        count=$(times_said "$since" "$said")
        [ "$count" = 1 ] || fail "'$said' after $action was said $count times" ;;
      never:*)
        count=$(times_said "$since" "${check#never:}")
        [ "$count" = 0 ] || fail "after $action Orca said '${check#never:}'" ;;
      also:*) expect_said "$since" "${check#also:}" ;;
      display:*) expect_display "${check#display:}" ;;
      *) fail "the step '$action' has an unknown check '$check'" ;;
    esac
  done
}

echo "Keyboard: 2 + 3 ="
# The "=" key itself: Orca echoes the key, the program tells the result.
step "text 2+3"
step "text ="               5 once

echo "Keyboard: 1 / 3 Enter"
step "text 1/3"
step "key Return"           "0,333333333333333" once

echo "Mouse: C 2 + 3 ="
step "click C"              0
step "click 2"              2
step "click +"              плюс
step "click 3 ="            5 once

echo "Paste"
step "paste -42"            -42 once

echo "Keyboard: 1 2 Backspace Backspace"
step "key Escape"
step "text 12"              "" display:12
step "key BackSpace"        1 also:2 display:1 said never:12  # the digit that went, the number left, never the old one
step "key BackSpace"        0 display:0 said           # the only digit: the display shows 0, which is said

echo "Division by zero"
# The box is asked for once Orca has caught up, as a user hearing each key would.
step "click 5 / 0"          0
step "click ="              "Деление на ноль!"
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^kalkulyator$' | head -1) || fail "no message box"
xdotool windowfocus "$box" key Return
wait_until 10 eval '! xdotool search --onlyvisible --name "^kalkulyator$" >/dev/null' || true
step focus                  "Дисплей read only text."  # the box is gone

echo "Tab through the keypad"
for name in семь восемь девять разделить четыре пять шесть умножить один два три минус ноль сбросить равно плюс; do
  step "key Tab"            "$name push button."
done

echo "Tab to 7, Enter"
step "key Tab"              "Дисплей read only text."  # back on the display
step "key Escape Tab"
step "key Return"           7 display:7
step "key space"            77                          # Space presses it too

echo "F10"
# The gear menu's check items are toggles, said with their state; past the
# separator, a command stays a plain item; Escape gives the focus back to
# the key.
step "key F10"              "Закрепить размер окна check box not checked."
step "key Down"             "Размер окна по умолчанию check box not checked."
step "key Down"             "Выход."
step "key Escape"           "семь push button."
# Once checked, the item says so; its caption stays as it was.
step "key F10"              "Закрепить размер окна check box not checked."
step "key Return"           "семь push button."
step "key F10"              "Закрепить размер окна check box checked."
step "key Escape"           "семь push button."

# The display's menu is made once and lives as long as the window: opened
# again, its items are read again. Opened from the keyboard it starts on its
# first item, which is said at once; Paste can be chosen, as the clipboard
# holds the text pasted before. A menu is opened once the window has the
# focus back on the key: a key pressed while the last menu is still closing
# can be lost.
for _ in 1 2; do
  step "key shift+F10"      "Копировать."
  step "key Down"           "Вставить."
  step "key Escape"         "семь push button."
done

echo "Journal: a result taken back by the display's menu"
# The menu's last item opens the journal, newest line first: 2 + 3 = 5.
step "key shift+F10"        "Копировать."
step "key Up"               "Журнал."
step "key Right"            "2 + 3 = 5."
step "key Return"           5 once display:5

echo "Journal: a result taken back by Up on the display"
step "key shift+Tab"        "Дисплей read only text."  # from the key back to the display
step "key Up Up"            "0,333333333333333" once display:0,333333333333333  # 5 again, then the older 1/3

echo "The Menu key"
step "key Menu"             "Копировать."  # the display's menu, on its first item
step "key Escape"           "Дисплей read only text."

echo "Selecting digits on the display"
# Orca says what a selection gained, from the offsets the display gives it.
step "key Escape"           "" display:0
step "text 12345"           "" display:12345
step "key shift+Left"       "5 selected" once
step "key shift+Left"       "4 selected" once
step "key shift+Right"      "4 unselected" once

echo "The journal kept across a restart"
# Started again, the window has the lines of the run before, heard as that
# run's were: its newest line first in the journal's menu, its result taken
# back and said.
stop_process "$app"
session_forget "$app"
start=$(mark)
LC_ALL=ru_RU.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$kalkulyator" >>"$log" 2>&1 &
session_track $!
window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear again"
xdotool windowfocus "$window"
expect_said "$start" "Дисплей read only text."
step "key shift+F10"        "Копировать."
step "key Up"               "Журнал."
step "key Right"            "2 + 3 = 5."
step "key Return"           5 display:5

echo "orca: the window and display announced, 2 + 3 = by the = key, 1/3 Enter and mouse C 2 + 3 = heard once each,"
echo "  paste heard, Backspace heard as the digit that went and the number left (never the old one), down to 0,"
echo "  division by zero, the 16 keys by Tab, Tab to 7 and Enter or Space, F10 and Escape, the check items as toggles,"
echo "  the display's menu by Shift+F10 (twice) and by the Menu key heard on its first item,"
echo "  a journal line taken back by the menu and by Up, each said once, and so again after a restart"
