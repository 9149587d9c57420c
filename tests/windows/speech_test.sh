#!/bin/bash
# SPDX-License-Identifier: MIT
# What a screen reader gets from the Windows calculator under Wine. The
# window is asked through UI Automation as a screen reader asks it
# (uia_probe.exe), which also wakes the program's accessibility up; the
# names and control types must be the Russian ones the Linux build gives.
# Then keys are typed and clicked, and what the program raised is read
# from Wine's own log of the uiautomation channel. Wine has the calls at
# different depths, and the test expects what this Wine can do:
#   - Wine 10 exports UiaRaiseNotificationEvent (as a stub that logs each
#     call) and its UiaClientsAreListening says yes: each spoken text must
#     be raised once, on our own window, kind Other, processing All, with
#     one activity id;
#   - Wine 8 has no such export (nor a UI Automation client to read names
#     with): nothing is raised, the program keeps to the description
#     change, and nothing breaks.
# Usage: speech_test.sh STATE_DIR KALKULYATOR.EXE UIA_PROBE.EXE OUTPUT_DIR
set -euo pipefail

state=$1
kalkulyator=$2
uia_probe=$3
out=$4
mkdir -p "$out"
log="$out/kalkulyator.log"
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
export LC_ALL=C.UTF-8 # for the tools, and for the characters of the texts below

app=""
fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  echo "--- what the program raised:" >&2
  grep -a 'uiautomation:UiaRaiseNotificationEvent' "$log" >&2 || true
  exit 1
}
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
}
trap cleanup EXIT

# Whether this Wine's UI Automation core has the notification call.
uia_core="$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll"
[ -f "$uia_core" ] || fail "the Wine prefix has no $uia_core"
if grep -aq UiaRaiseNotificationEvent "$uia_core"; then notifications=yes; else notifications=no; fi

# The uiautomation channel only: its fixme lines are the calls Wine does not
# carry out (the notifications among them), its trace lines every call.
WINEDEBUG=-all,+uiautomation wine "$kalkulyator" >"$log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --classname '^kalkulyator\.exe$' | head -1) ||
  fail "the window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
keypad_top=$((HEIGHT - 347))

# shellcheck source=tests/e2e/window_lib.sh
source "$(dirname "$0")/../e2e/window_lib.sh"
# shellcheck source=tests/e2e/x11_desktop_lib.sh
source "$(dirname "$0")/../e2e/x11_desktop_lib.sh"
watch_app "$app"

# Selects the display, copies it and waits until the clipboard says $1. The
# clipboard is emptied first, so that the copy seen is this one: once it
# shows, the program has handled every key sent before it.
expect_display() {
  local shown=""
  printf '' | xclip -selection clipboard
  xdotool mousemove --window "$window" 150 $((keypad_top - 26)) click 1
  xdotool key --clearmodifiers ctrl+a ctrl+c
  for _ in $(seq 50); do
    shown=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$shown" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the display says '$shown', not $1"
}

# --- Names and control types, as UI Automation reads them.
probe_status=0
wine_run "$uia_probe" "Калькулятор" >"$out/names" 2>"$out/probe.err" || probe_status=$?
tr -d '\r' <"$out/names" >"$out/names.txt"
handle=$(sed -n 's/^handle //p' "$out/names.txt")
[ -n "$handle" ] || fail "uia_probe found no window titled Калькулятор: $(cat "$out/probe.err")"
if [ "$probe_status" = 3 ]; then
  [ "$notifications" = no ] || fail "this Wine has the notification call but no UI Automation client: $(cat "$out/probe.err")"
  names_read="names not read (this Wine has no UI Automation client)"
else
  [ "$probe_status" = 0 ] || fail "uia_probe failed with status $probe_status: $(cat "$out/probe.err")"
  expected=$(
    cat <<'NAMES'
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
  )
  [ "$(grep -v '^handle ' "$out/names.txt")" = "$expected" ] ||
    fail "UI Automation reads the window otherwise:$(echo; diff <(echo "$expected") <(grep -v '^handle ' "$out/names.txt"))"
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
notification_lines() { grep -a 'uiautomation:UiaRaiseNotificationEvent' "$log" || true; }
raised_so_far=0

# Does what $1 says (typed TEXT, key NAME, clicked KEY), checks the display
# then shows $2, and that the program raised exactly the texts $3... (none
# where this Wine has no notification call).
step() {
  local action=$1 shown=$2 keys
  shift 2
  keys=${action#* }
  case "$action" in
    typed*) xdotool type --delay 50 "$keys" ;;
    key*) xdotool key "$keys" ;;
    clicked*) press "$keys" ;;
  esac
  expect_display "$shown"
  local raised said=() text
  raised=$(notification_lines | tail -n +$((raised_so_far + 1)))
  raised_so_far=$(notification_lines | wc -l)
  if [ "$notifications" = yes ]; then said=("$@"); fi
  local expected=""
  for text in "${said[@]}"; do
    expected+="$(wine_text "$text")"$'\n'
  done
  local got
  got=$(sed -n 's/.*UiaRaiseNotificationEvent ([0-9A-Fa-f]*, [0-9]*, [0-9]*, \(L".*"\), L".*"): stub$/\1/p' <<<"$raised")
  [ "$got" = "${expected%$'\n'}" ] ||
    fail "after $action the program raised [$(tr '\n' ' ' <<<"$got")], not [${said[*]}]"
}

# Focus in the display, as a user's first click puts it.
expect_display 0
#    what the user does     shown   what is said
step "typed 7+5="           12      12
step "key Escape"           0       0
step "typed 34"             34
step "key BackSpace"        3       3
step "clicked 9"            39      39
step "clicked +"            39      плюс
step "clicked 1"            1       1
step "clicked ="            40      40

all=$(notification_lines)
if [ "$notifications" = yes ]; then
  # Each on the host provider of our own window (UiaHostProviderFromHwnd on
  # the handle the probe found, just before), kind Other (4), processing
  # All (2: polite), one activity id.
  calls=$(grep -a -E 'uiautomation:(UiaHostProviderFromHwnd|UiaRaiseNotificationEvent) ' "$log" |
    sed -n 's/.*uiautomation:\(UiaHostProviderFromHwnd\) (\([0-9A-F]*\),.*/\1 \2/p
            s/.*uiautomation:\(UiaRaiseNotificationEvent\) ([0-9A-F]*, \([0-9]*\), \([0-9]*\), L".*", \(L".*"\)): stub$/\1 \2 \3 \4/p')
  bad=$(awk -v handle="$handle" '
    $1 == "UiaHostProviderFromHwnd" { host = $2; next }
    { if (host != handle || $2 != 4 || $3 != 2) print; activity[$4] = 1; host = "" }
    END { n = 0; for (a in activity) n++; if (n != 1) print "activity ids:", n }' <<<"$calls")
  [ -z "$bad" ] || fail "raised otherwise than on our window $handle, kind Other, processing All, one activity id: $bad"
  said="notifications raised one for each spoken text, on the window, kind Other, processing All"
else
  [ -z "$all" ] || fail "this Wine has no notification call, yet the program raised: $all"
  # The program's accessibility was awake: Qt's bridge asked whether anyone
  # listens, each time the description changed among others.
  grep -aq 'uiautomation:UiaClientsAreListening' "$log" ||
    fail "the program's accessibility never woke up: the description change was not tried"
  said="no notification call: the description changes instead"
fi

# The gear menu, open: its items as UI Automation reads them, then «Выход»
# ends the program, still running, with status 0.
gear_menu_shown() { [ -n "$(xdotool search --onlyvisible --name '^kalkulyator$' 2>/dev/null)" ]; }
xdotool mousemove --window "$window" 15 8 click 1
wait_for 10 gear_menu_shown || fail "the gear menu did not open"
sleep 0.2
if [ "$probe_status" = 0 ]; then
  expected=$(
    cat <<'NAMES'
Menu	Меню
CheckBox	Закрепить размер окна
CheckBox	Размер окна по умолчанию
Separator	
MenuItem	Выход
NAMES
  )
  wine_run "$uia_probe" "Калькулятор" 2>"$out/probe.err" | tr -d '\r' | sed -n '/^Menu\t/,$p' >"$out/menu-names.txt" ||
    fail "uia_probe failed on the open gear menu: $(cat "$out/probe.err")"
  [ "$(cat "$out/menu-names.txt")" = "$expected" ] ||
    fail "UI Automation reads the gear menu otherwise:$(echo; diff <(echo "$expected") "$out/menu-names.txt")"
fi
xdotool key Up Return
expect_exit_ok "$app"
app=""
echo "windows speech ($(wine --version)): $names_read; $said"
