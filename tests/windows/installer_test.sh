#!/bin/bash
# SPDX-License-Identifier: MIT
# The installer under Wine: a silent install for this user alone, the
# Start-menu shortcut and the entry in the list of installed programs, the
# calculator started from where it was installed, a silent uninstall, and
# nothing of it left in the user's profile or registry afterwards.
# Usage: installer_test.sh STATE_DIR SETUP.EXE OUTPUT_DIR
set -euo pipefail

state=$1
setup=$2
out=$3
mkdir -p "$out"
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
export LC_ALL=C.UTF-8
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalkulyator'
app=""
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
}
trap cleanup EXIT

# What the user's profile holds, but for the temporary files.
profile_files() {
  (cd "$WINEPREFIX/drive_c/users" && find . -path '*/Temp' -prune -o -print | sort)
}
# A string value of the uninstall entry (exported: reg query prints in the
# console's code page, which has no Cyrillic here).
registered() {
  rm -f "$out/entry.reg"
  wine_run reg export "$key" "$(wine_run winepath -w "$out/entry.reg")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16LE -t UTF-8 "$out/entry.reg" | tr -d '\r' |
    sed -n "s/^\"$1\"=\"\(.*\)\"\$/\1/p" | sed 's/\\\\/\\/g'
}

profile_files >"$out/profile-before"
wine_run "$setup" /S || fail "the silent install failed with status $?"

windows_dir=$(registered InstallLocation)
[ -n "$windows_dir" ] || fail "no uninstall entry in $key"
dir=$(realpath -m "$(wine_run winepath -u "$windows_dir" | tr -d '\r')")
dir=${dir%/}
case "$dir" in
  "$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/Kalkulyator) ;;
  *) fail "installed into '$windows_dir', not the user's own programs folder" ;;
esac
for file in kalkulyator.exe kalkulyator-keys.exe uninstall.exe Qt6Widgets.dll platforms/qwindows.dll; do
  [ -f "$dir/$file" ] || fail "the install lacks $file"
done
[ "$(registered DisplayName)" = "Калькулятор" ] || fail "the uninstall entry's name is '$(registered DisplayName)'"
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Калькулятор.lnk')
[ -n "$shortcut" ] || fail "no Start-menu shortcut Калькулятор"
grep -qa 'kalkulyator.exe' "$shortcut" || fail "the shortcut does not start kalkulyator.exe"

# The installed programs run from where they are.
result=$(wine_run "$dir/kalkulyator-keys.exe" "7+5=" | tr -d '\r')
[ "$result" = 12 ] || fail "the installed kalkulyator-keys says '$result' for 7+5="
# With a decimal point this time: 1/8= typed on the keyboard, the display
# copied with Ctrl+A Ctrl+C.
(cd / && LC_ALL=en_US.UTF-8 exec wine "$dir/kalkulyator.exe") >"$out/kalkulyator.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --classname '^kalkulyator\.exe$' | head -1) ||
  fail "the installed calculator shows no window"
[ "$(xdotool getwindowname "$window")" = "Калькулятор" ] || fail "the installed calculator's window is misnamed"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT - 347 - 26)) click 1
xdotool type --delay 50 '1/8='
xdotool key --clearmodifiers ctrl+a ctrl+c
shown=""
for _ in $(seq 50); do
  shown=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ "$shown" = "0.125" ] && break
  sleep 0.1
done
[ "$shown" = "0.125" ] || fail "the installed calculator shows '$shown' for 1/8= with a decimal point"
kill "$app"
wait "$app" 2>/dev/null || true
app=""

# The uninstaller runs on from a copy of itself in the temporary folder.
wine_run "$dir/uninstall.exe" /S || fail "the silent uninstall failed with status $?"
for _ in $(seq 100); do
  [ ! -e "$dir" ] && ! wine_run reg query "$key" >/dev/null 2>&1 && break
  sleep 0.2
done
[ ! -e "$dir" ] || fail "the uninstall left $(find "$dir" | head -5 | tr '\n' ' ')"
wine_run reg query "$key" >/dev/null 2>&1 && fail "the uninstall left the registry entry $key"
profile_files >"$out/profile-after"
# The user's own programs folder, made by the first per-user install, is
# Windows' (a known folder) and stays.
diff "$out/profile-before" "$out/profile-after" >"$out/profile-diff" || true
if grep '^[<>]' "$out/profile-diff" | grep -qv '^> \./[^/]*/AppData/Local/Programs$'; then
  fail "the user's profile changed: $(cat "$out/profile-diff")"
fi
echo "windows installer: silent install, shortcut and entry, program started (1/8=0.125), silent uninstall left nothing"
