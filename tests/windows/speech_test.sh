#!/bin/bash
# SPDX-License-Identifier: MIT
# What a screen reader gets from the Windows calculator under Wine. The
# window is asked through UI Automation as a screen reader asks it
# (uia_probe.exe), which also wakes the program's accessibility up: the
# names and control types must be the Russian ones the Linux build gives.
# Then keys are typed and clicked, and what Qt raised for the program's
# announcements is read from Wine's own log of its uiautomation channel.
# Wine has the calls at different depths, and the test expects what this
# Wine can do:
#   - Wine 10 exports UiaRaiseNotificationEvent, as a stub that logs each
#     call, and its UiaClientsAreListening always says yes: each spoken text
#     must be raised once, at the step it belongs to, as Qt 6.8 raises an
#     announcement of polite politeness: kind Other, processing All, an
#     empty activity id;
#   - Wine 8 has neither that export nor a UI Automation client to read
#     names with: nothing is raised, and the program goes on working.
# Usage: speech_test.sh STATE_DIR KALKULYATOR.EXE UIA_PROBE.EXE OUTPUT_DIR
set -euo pipefail

state=$1
kalkulyator=$2
uia_probe=$3
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
prepare_window_test "$4"
show_on_failure "what the program raised" "grep -a 'uiautomation:UiaRaiseNotificationEvent' \"\$log\""

# Whether this Wine's UI Automation core has the notification call.
uia_core="$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll"
[ -f "$uia_core" ] || fail "the Wine prefix has no $uia_core"
if grep -aq UiaRaiseNotificationEvent "$uia_core"; then notifications=yes; else notifications=no; fi

# The uiautomation channel only: its fixme lines are the calls Wine does not
# carry out (the notifications among them), its trace lines every call.
WINEDEBUG=-all,+uiautomation wine "$kalkulyator" >"$log" 2>&1 &
app=$!
watch_app "$app"
wait_until 30 find_window || fail "the window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
keypad_top=$((HEIGHT - keypad_height))

# The display, read once the program has handled every key sent before: the
# clipboard is emptied first, so that the copy seen is the one asked for now.
expect_display_after_keys() {
  printf '' | xclip -selection clipboard
  expect_display "$1"
}

# What UI Automation reads of the window titled Калькулятор, as
# "CONTROL TYPE<tab>NAME" lines, into $out/$1; sets `handle` to the
# window's handle. Fails unless it could read, or this Wine has no client
# to read with (probe_status 3).
probe_status=0
read_names() {
  probe_status=0
  wine_run "$uia_probe" "Калькулятор" >"$out/$1" 2>"$out/probe.err" || probe_status=$?
  sed -i 's/\r$//' "$out/$1"
  handle=$(sed -n 's/^handle //p' "$out/$1")
  sed -i '/^handle /d' "$out/$1"
  [ -n "$handle" ] || fail "uia_probe found no window titled Калькулятор: $(cat "$out/probe.err")"
  [ "$probe_status" = 0 ] || [ "$probe_status" = 3 ] ||
    fail "uia_probe failed with status $probe_status: $(cat "$out/probe.err")"
}
# Fails unless $out/$1 holds, from the first element of control type $2
# on, the lines on standard input.
expect_names() {
  local expected read
  expected=$(cat)
  read=$(sed -n "/^$2\t/,\$p" "$out/$1")
  [ "$read" = "$expected" ] ||
    fail "UI Automation reads the window otherwise:$(echo; diff <(echo "$expected") <(echo "$read"))"
}

# --- The names and control types, as UI Automation reads them.
read_names names.txt
if [ "$probe_status" = 3 ]; then
  [ "$notifications" = no ] || fail "this Wine has the notification call but no UI Automation client: $(cat "$out/probe.err")"
  names_read="names not read: this Wine has no UI Automation client"
else
  expect_names names.txt Window <<'NAMES'
Window	Калькулятор
Group	
Edit	Дисплей
Group	Клавиатура
Button	семь
Button	восемь
Button	девять
Button	разделить
Button	четыре
Button	пять
Button	шесть
Button	умножить
Button	один
Button	два
Button	три
Button	минус
Button	ноль
Button	сбросить
Button	равно
Button	плюс
MenuBar	
MenuItem	⚙
NAMES
  names_read="names and control types read"
fi

# --- What is said, step by step.
# A text as Wine's log writes it: L"...", each character past ASCII as \xxxx.
wine_text() {
  local text=$1 quoted="" character code i
  for ((i = 0; i < ${#text}; i++)); do
    character=${text:i:1}
    printf -v code '%d' "'$character"
    ((code <= 126)) || printf -v character '\\%04x' "$code"
    quoted+=$character
  done
  printf 'L"%s"' "$quoted"
}
raised_texts() {
  sed -n 's/.*uiautomation:UiaRaiseNotificationEvent ([0-9A-F]*, [0-9]*, [0-9]*, \(L".*"\), L".*"): stub$/\1/p' "$log"
}
raised_before=0

# Does what $1 says ("typed TEXT", "key NAME", "clicked KEY", "pasted
# TEXT", "boxed KEY": KEY clicked opens the message box, which is closed by
# its button), waits for the display to show $2, and checks that the
# program raised exactly the texts $3..., in order (none where this Wine
# has no notification call).
step() {
  local action=$1 shown=$2 keys=${1#* } text expected="" raised
  shift 2
  case "$action" in
    typed*) xdotool type --delay 50 "$keys" ;;
    key*) xdotool key "$keys" ;;
    clicked*) press "$keys" ;;
    pasted*)
      printf '%s' "$keys" | xclip -selection clipboard
      xdotool key --clearmodifiers ctrl+v ;;
    boxed*)
      press "$keys"
      wait_until 10 eval '[ -n "$(shown_named kalkulyator)" ]' || fail "no message box after $action"
      sleep 0.3
      xdotool key Return
      wait_until 5 eval '[ -z "$(shown_named kalkulyator)" ]' || fail "the message box did not close" ;;
  esac
  expect_display_after_keys "$shown"
  if [ "$notifications" = yes ]; then
    for text in "$@"; do expected+="$(wine_text "$text")"$'\n'; done
  fi
  raised=$(raised_texts | tail -n +$((raised_before + 1)))
  raised_before=$(raised_texts | wc -l)
  [ "$raised" = "${expected%$'\n'}" ] ||
    fail "after $action the program raised [$(tr '\n' ' ' <<<"$raised")], not [$(tr '\n' ' ' <<<"${expected%$'\n'}")]"
}

# The focus in the calculator, as a user's first click puts it.
xdotool mousemove --window "$window" 150 $((keypad_top - 26)) click 1
expect_display_after_keys 0
#    what the user does   shown  what is said
step "typed 7+5="         12     12
step "key Escape"         0      0
step "typed 34"           34
step "key BackSpace"      3      3
step "clicked 9"          39     39
step "clicked +"          39     плюс
step "clicked 1"          1      1
step "clicked ="          40     40
# The message box says the division by zero; once it has closed, nothing
# is raised for the display's 0.
step "clicked 5"          5      5
step "clicked /"          5      разделить
step "clicked 0"          0      0
step "boxed ="            0
# What nothing takes is said to be refused, besides the bell.
step "pasted abc"         0      "Не вставлено"
step "typed ."            0      "Только целые числа"
# Each step through the journal is told, the same number again too.
step "key Up"             40     40
step "key Up"             12     12
step "key Down"           40     40

if [ "$notifications" = yes ]; then
  # Each on an element of ours (Qt's provider of the focused widget, which
  # Wine logs only as an address), kind Other (4), processing All (2: what
  # Qt makes of polite) and the empty activity id Qt gives them all.
  wrong=$(sed -n 's/.*uiautomation:UiaRaiseNotificationEvent (\([0-9A-F]*\), \([0-9]*\), \([0-9]*\), L".*", \(L".*"\)): stub$/\1 \2 \3 \4/p' "$log" |
    awk '$1 ~ /^0*$/ || $2 != 4 || $3 != 2 || $4 != "L\"\"" { print "on", $1, "kind", $2, "processing", $3, "activity id", $4 }')
  [ -z "$wrong" ] || fail "not raised on an element with kind Other, processing All and no activity id: $wrong"
  said="notifications raised by Qt, one for each spoken text (division by zero, refusals and journal steps among them), kind Other, processing All"
else
  # The program's accessibility was awake (Qt's bridge asks whether anyone
  # listens before it tells of a change), so each text reached Qt's
  # announcement, which this Wine cannot raise.
  grep -aq 'uiautomation:UiaClientsAreListening' "$log" ||
    fail "the program's accessibility never woke up: nothing was announced"
  said="no notification call: nothing raised, the calculator working on"
fi

# The gear menu, open: its items as UI Automation reads them; then
# «Выход» ends the program, still running, with status 0.
xdotool mousemove --window "$window" 15 8 click 1
# the popup takes the application's name
wait_until 5 eval '[ -n "$(shown_named kalkulyator)" ]' || fail "the gear menu did not open"
sleep 0.2
if [ "$probe_status" = 0 ]; then
  read_names menu-names.txt
  expect_names menu-names.txt Menu <<'NAMES'
Menu	Меню
CheckBox	Закрепить размер окна
CheckBox	Размер окна по умолчанию
Separator	
MenuItem	Выход
NAMES
fi
xdotool key Up Return
expect_clean_exit "$app" Выход
app=""
echo "windows speech ($(wine --version)): $names_read; $said"
