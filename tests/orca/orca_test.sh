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
# What Orca says of the keys themselves (key echo), and of the test's own
# Ctrl+C that reads the display: never a text of the program's, which
# speaks Russian and numbers. The echo of a typed character is checked
# where it is typed.
orca_key_words='left shift|left control|escape|return|tab|F10|space|backspace|c|v|Copied selection to clipboard'
# Everything Orca said since line $1, less its key names, once it has said
# all it had to: a press of Shift is echoed after all that came before.
said_in_step() {
  local sentinel
  sentinel=$(mark)
  xdotool key shift
  expect_said "$sentinel" "left shift"
  said_since "$1" | bare | grep -vxE -- "$orca_key_words" || true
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
# Orca 48 watches the clipboard: a change it sees only after the paste key
# it takes for the paste's own ("Pasted contents from clipboard"), so the
# key waits until it has seen the new text (Orca 43 does not watch).
paste() {
  local since
  since=$(mark)
  printf '%s' "$1" | xclip -selection clipboard
  if grep -q "CLIPBOARD PRESENTER: Activated" "$speech"; then
    wait_until 10 clipboard_seen "$since" "$1" || fail "Orca did not see the clipboard change to '$1'"
  fi
  xdotool key --clearmodifiers ctrl+v
}
clipboard_seen() { tail -n +"$1" "$speech" | grep -qF "CLIPBOARD PRESENTER: Contents changed to: '$2'"; }
focus() { xdotool windowfocus "$window"; }  # as a window manager does

# step ACTION [EXPECTED...]: does ACTION (one of the above with its words)
# and checks all that Orca says after it, its names of keys aside. Each
# EXPECTED is, in any order:
#   TEXT           said exactly once (waited for); "A|B": one of them, once
#                  (Orca 43 and Orca 48 name some keys otherwise: "plus|+")
#   maybe:TEXT     may be said, once at most (what one Orca says, not the other)
#   nothing        nothing is said
#   display:TEXT   the display shows TEXT (checked after the speech)
# Anything else said fails the step.
step() {
  local action=$1 expected since said text required line shown=()
  shift
  since=$(mark)
  # shellcheck disable=SC2086  # the action's words
  $action
  for expected in "$@"; do
    case "$expected" in
      maybe:* | nothing | display:*) ;;
      *) wait_until 20 said_any_after "$since" "$expected" || fail "after $action Orca did not say '$expected'" ;;
    esac
  done
  said=$(said_in_step "$since")
  for expected in "$@"; do
    case "$expected" in
      nothing) [ -z "$said" ] || fail "after $action Orca said [$(tr '\n' '|' <<<"$said")], where nothing is to be heard"; continue ;;
      display:*) shown+=("${expected#display:}"); continue ;;
      maybe:*) text=${expected#maybe:} required=no ;;
      *) text=$expected required=yes ;;
    esac
    # One line said is taken for each expected: what is said more often
    # than expected is left over.
    line=$(awk -v alternatives="$(bare <<<"${text//|/$'\n'}" | paste_lines)" '
      BEGIN { n = split(alternatives, wanted, "\037") }
      { for (i = 1; i <= n; i++) if ($0 == wanted[i]) { print NR; exit } }' <<<"$said")
    if [ -n "$line" ]; then
      said=$(sed "${line}d" <<<"$said")
    elif [ "$required" = yes ]; then
      fail "after $action Orca did not say '$expected' (it said [$(tr '\n' '|' <<<"$said")])"
    fi
  done
  [ -z "$said" ] || fail "after $action Orca also said [$(tr '\n' '|' <<<"$said")]"
  for text in ${shown[@]+"${shown[@]}"}; do expect_display "$text"; done
}
paste_lines() { tr "\n" "\037" | sed "s/\x1f$//"; }  # lines joined by the unit separator
said_any_after() {
  local text
  IFS='|' read -ra alternatives <<<"$2"
  for text in "${alternatives[@]}"; do said_after "$1" "$text" && return 0; done
  return 1
}
# The message box is closed by its button, and the window given the focus
# back, as a window manager does.
close_box() {
  local box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name '^kalkulyator$' | head -1) || fail "no message box"
  xdotool windowfocus "$box" key Return
  wait_until 10 eval '! xdotool search --onlyvisible --name "^kalkulyator$" >/dev/null' || fail "the message box stayed"
  focus
}

# Orca 43 names a typed operator ("plus"), Orca 48 says its character.
plus="plus|+"
equals="equals|="

echo "Unavailable items: an empty clipboard, an empty journal"
# The arrow keys stop on a greyed-out item, which is said with its state
# ("grayed", by Orca 43 and Orca 48 alike).
step "key shift+F10"        "Копировать." maybe:Ctrl+C
step "key Down"             "Вставить grayed" maybe:Ctrl+V
step "key Down"             "Выделить всё" maybe:Ctrl+A
step "key Down"             "Журнал." "maybe:opens popup"
step "key Right"            "Журнал пуст grayed"
step "key Escape"           maybe:Журнал  # back on the submenu's item (Orca 43 says nothing)
step "key Escape"           "Дисплей read only text." 0 "maybe:Калькулятор|Калькулятор frame"

# Down on the display with no step back through the journal to undo: only
# the bell rings, and nothing is said.
step "key Down"             nothing display:0

echo "Keyboard: 2 + 3 ="
# Orca echoes each typed key, once; the program says none of them again.
step "text 2+3"             2 "$plus" 3
# The "=" key itself: Orca echoes the key, the program tells the result.
step "text ="               "$equals" 5

echo "Keyboard: 1 / 3 Enter"
step "text 1/3"             1 "slash|/" 3
step "key Return"           "0,333333333333333"

echo "Mouse: C 2 + 3 ="
step "click C"              0
step "click 2"              2
step "click +"              плюс
step "click 3 ="            3 5

echo "Paste"
step "paste -42"            -42
# A text that is no number is refused: the bell rings, which Orca does
# not voice, and the program says so.
step "paste abc"            "Не вставлено" display:-42

echo "Keyboard: 1 2 Backspace Backspace"
step "key Escape"           0
step "text 12"              1 2 display:12
step "key BackSpace"        2 1 display:1   # the digit that went and the number left, never the old one
step "key BackSpace"        0 maybe:1 display:0  # the only digit (Orca 43 reads it going): the display shows 0, which is said
# No decimal key: a typed separator is refused, and said to be.
step "text ."               "dot|." "Только целые числа" display:0

echo "Division by zero"
# The box is asked for once Orca has caught up, as a user hearing each key would.
step "click 5 / 0"          5 разделить 0
step "click ="              "Деление на ноль!" "maybe:alert kalkulyator" "OK push button"
# The box gone, the display is read once as the focus comes back, its 0
# never announced besides.
step close_box              "Дисплей read only text." 0 "maybe:Калькулятор|Калькулятор frame"

echo "Tab through the keypad"
for name in семь восемь девять разделить четыре пять шесть умножить один два три минус ноль сбросить равно плюс; do
  step "key Tab"            "$name push button."
done

echo "Tab to 7, Enter"
step "key Tab"              "Дисплей read only text." "0 selected" "maybe:0 selected"  # back on the display (Orca 43 says its selection first)
step "key Escape Tab"       0 "семь push button." "maybe:Text unselected"  # the display loses its selection with the focus
step "key Return"           7 display:7
step "key space"            77                          # Space presses it too

echo "F10"
# The gear menu's check items are toggles, said with their state; past the
# separator, a command stays a plain item; Escape gives the focus back to
# the key.
step "key F10"              "Закрепить размер окна check box not checked."
step "key Down"             "Размер окна по умолчанию check box not checked."
step "key Down"             "Выход."
step "key Escape"           "семь push button." "maybe:Калькулятор|Калькулятор frame"
# Once checked, the item says so; its caption stays as it was.
step "key F10"              "Закрепить размер окна check box not checked."
step "key Return"           "семь push button." "maybe:Калькулятор|Калькулятор frame"
step "key F10"              "Закрепить размер окна check box checked."
step "key Escape"           "семь push button." "maybe:Калькулятор|Калькулятор frame"

# The display's menu is made once and lives as long as the window: opened
# again, its items are read again. Opened from the keyboard it starts on its
# first item, which is said at once; Paste can be chosen, as the clipboard
# holds the text pasted before. A menu is opened once the window has the
# focus back on the key: a key pressed while the last menu is still closing
# can be lost. Orca 48 reads an item's shortcut after it; a menu closed,
# Orca says the window it is back in before the focus there.
for _ in 1 2; do
  step "key shift+F10"      "Копировать." maybe:Ctrl+C
  step "key Down"           "Вставить." maybe:Ctrl+V
  step "key Escape"         "семь push button." "maybe:Калькулятор|Калькулятор frame"
done

echo "Journal: a result taken back by the display's menu"
# The menu's last item opens the journal, newest line first: 2 + 3 = 5.
step "key shift+F10"        "Копировать." maybe:Ctrl+C
step "key Up"               "Журнал." "maybe:opens popup"
step "key Right"            "2 + 3 = 5."
step "key Return"           5 "семь push button." "maybe:Калькулятор|Калькулятор frame" display:5

echo "Journal: a result taken back by Up on the display"
step "key shift+Tab"        "Дисплей read only text." "5 selected" "maybe:5 selected"  # from the key back to the display
# 5 again, then the older 1/3; the whole number was selected.
step "key Up Up"            5 "0,333333333333333" "maybe:Text unselected" display:0,333333333333333

echo "The Menu key, and a paste chosen from the display's menu"
step "key Menu"             "Копировать." maybe:Ctrl+C  # the display's menu, on its first item
step "key Down"             "Вставить." maybe:Ctrl+V
# The display is read as the focus comes back to it, the number pasted
# (the one the last check copied) included; it is not said again.
step "key Return"           "Дисплей read only text." "0,333333333333333" "maybe:Калькулятор|Калькулятор frame"

echo "Journal: stepped through with Up and Down, a key at a time"
# Results of one length: the caret stays where it is, and each step is
# heard once all the same.
step "key Escape"           0
step "text 1+2="            1 "$plus" 2 "$equals" 3
step "text 4+5="            4 "$plus" 5 "$equals" 9
step "text 6+7="            6 "$plus" 7 "$equals" 13
step "key Up"               13 display:13  # the newest line's result, the one shown
step "key Up"               9 display:9
step "key Up"               3 display:3
step "key Down"             9 display:9
step "key Down"             13 display:13
# A line taken back by the menu while on the display: read with the
# display as the focus comes back, once.
step "key shift+F10"        "Копировать." maybe:Ctrl+C
step "key Up"               "Журнал." "maybe:opens popup"
step "key Right"            "6 + 7 = 13."
step "key Down"             "4 + 5 = 9."
step "key Return"           "Дисплей read only text." 9 "maybe:Калькулятор|Калькулятор frame" display:9

echo "Selecting digits on the display"
# Orca says what a selection gained, from the offsets the display gives it.
step "key Escape"           0 display:0
step "text 12345"           1 2 3 4 5 display:12345
step "key shift+Left"       "5 selected"
step "key shift+Left"       "4 selected"
step "key shift+Right"      "4 unselected"

echo "The journal kept across a restart"
# Started again, the window has the lines of the run before, heard as that
# run's were: by Up on the display, newest first, and in the journal's menu.
stop_process "$app"
session_forget "$app"
start=$(mark)
LC_ALL=ru_RU.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$kalkulyator" >>"$log" 2>&1 &
app=$!
session_track $app
window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear again"
xdotool windowfocus "$window"
expect_said "$start" "Дисплей read only text."
step "key Up"               13 display:13
step "key Up"               9 display:9
step "key shift+F10"        "Копировать." maybe:Ctrl+C
step "key Up"               "Журнал." "maybe:opens popup"
step "key Right"            "6 + 7 = 13."
step "key Return"           "Дисплей read only text." 13 "maybe:Калькулятор|Калькулятор frame" display:13

echo "orca: every step's speech checked whole: each typed key echoed once and never said again, 2 + 3 = and 1/3 Enter,"
echo "  mouse C 2 + 3 =, a paste and a refused paste, Backspace down to 0, the refused separator, division by zero"
echo "  and the display read once after the box, the 16 keys by Tab, Tab to 7 and Enter or Space, F10 and Escape, the"
echo "  check items as toggles, the display's menu by Shift+F10 (twice) and by the Menu key on its first item,"
echo "  a journal line taken back by the menu and by Up, each step of Up and Down through the journal, once each,"
echo "  and the journal kept across a restart heard as the session's"
