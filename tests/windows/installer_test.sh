#!/bin/bash
# SPDX-License-Identifier: MIT
# The installer under Wine: a silent install for this user alone, the
# Start-menu shortcut and the entry in the list of installed programs (its
# name, and the icon it names an installed one), the
# calculator started from where it was installed; while it runs, neither the
# uninstaller nor another install changes anything, and both say so with
# their status; an install over the closed program replaces its files and
# keeps one entry; an uninstall that cannot remove a file says so and keeps
# the entry; a silent uninstall, and nothing of it left in the user's profile
# or registry afterwards; installed into a folder that holds a user's own
# file and folder, an update without /D= goes there too, and the uninstall
# leaves exactly theirs.
# Usage: installer_test.sh STATE_DIR SETUP.EXE OUTPUT_DIR
set -euo pipefail

state=$1
setup=$2
out=$3
mkdir -p "$out"
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
# shellcheck source=tests/lib/display.sh
source "$(dirname "$0")/../lib/display.sh"
export LC_ALL=C.UTF-8
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalkulyator'
app=""
failure_screen=1 # the Wine session's X server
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
# The entry's icon in Settings > Apps: DisplayIcon names an installed
# program (PATH,INDEX) that holds an icon at that index (its group icons,
# read by icoutils' wrestool), or an installed .ico.
command -v wrestool >/dev/null || fail "wrestool is missing (icoutils: scripts/ensure-packages windows-run)"
display_icon=$(registered DisplayIcon)
[ -n "$display_icon" ] || fail "the uninstall entry names no DisplayIcon"
icon_file=${display_icon%,*} icon_index=0
[ "$icon_file" = "$display_icon" ] || icon_index=${display_icon##*,}
icon_path=$(realpath -m "$(wine_run winepath -u "$icon_file" | tr -d '\r')")
[[ "$icon_path" == "$dir"/* ]] && [ -f "$icon_path" ] ||
  fail "DisplayIcon '$display_icon' is no file of the install in $windows_dir"
case "$icon_path" in
  *.ico) icotool -l "$icon_path" >/dev/null 2>&1 || fail "DisplayIcon '$display_icon' is no icon" ;;
  *)
    icons=$(wrestool -l --type=14 "$icon_path" 2>/dev/null | wc -l)
    [[ "$icon_index" =~ ^[0-9]+$ ]] && [ "$icon_index" -lt "$icons" ] ||
      fail "DisplayIcon '$display_icon': $icon_path holds $icons icons, none at index $icon_index"
    ;;
esac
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
wait_until 30 find_window || fail "the installed calculator shows no window"
[ "$(xdotool getwindowname "$window")" = "Калькулятор" ] || fail "the installed calculator's window is misnamed"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
# shellcheck source=tests/lib/keypad.sh
source "$(dirname "$0")/../lib/keypad.sh" # keypad_height
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT - keypad_height - 26)) click 1
xdotool type --delay 50 '1/8='
xdotool key --clearmodifiers ctrl+a ctrl+c
wait_until 5 clipboard_is 0.125 || fail "the installed calculator shows '$shown' for 1/8= with a decimal point"

# Every installed file with its size and time, and the uninstall entry.
installed_state() {
  (cd "$dir" && find . -printf '%p %s %T@\n' | sort)
  wine_run reg query "$key" 2>/dev/null | tr -d '\r'
}
# The uninstaller's status is its own only when it runs where it is (_?=);
# otherwise it hands over to a copy of itself and returns at once.
uninstall_here() { wine_run "$dir/uninstall.exe" /S "_?=$windows_dir"; }
# Whether the uninstaller's copy, running on, has taken away the file $1
# and the uninstall entry.
uninstalled() { [ ! -e "$1" ] && ! wine_run reg query "$key" >/dev/null 2>&1; }
# An install renews the files' times: set them back to see whether one did.
find "$dir" -exec touch -d '2001-01-01 00:00:00 UTC' {} +
installed_state >"$out/installed"
grep -q 'DisplayName' "$out/installed" || fail "no uninstall entry to compare with"

# While the calculator runs, nothing is removed or replaced.
status=0
uninstall_here || status=$?
[ $status != 0 ] || fail "the silent uninstall succeeded while the calculator ran"
status=0
wine_run "$setup" /S || status=$?
[ $status != 0 ] || fail "the silent install over the running calculator succeeded"
installed_state >"$out/installed-while-running"
diff "$out/installed" "$out/installed-while-running" >"$out/changed-while-running" ||
  fail "files or entry changed while the calculator ran: $(head -6 "$out/changed-while-running")"

kill "$app"
wait "$app" 2>/dev/null || true
app=""

# Closed, the same install replaces the files and keeps one entry.
wine_run "$setup" /S || fail "the silent install over the closed calculator failed with status $?"
[ "$(stat -c %Y "$dir/Qt6Core.dll")" != 978307200 ] || fail "the install over an existing one kept the old Qt6Core.dll"
rm -f "$out/apps.reg"
wine_run reg export 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
  "$(wine_run winepath -w "$out/apps.reg")" /y >/dev/null 2>&1 || fail "cannot read the list of installed programs"
entries=$(iconv -f UTF-16LE -t UTF-8 "$out/apps.reg" | tr -d '\r' | grep -c '^"DisplayName"="Калькулятор"$' || true)
[ "$entries" = 1 ] || fail "installing twice left $entries entries in the list of installed programs"

# A file that cannot be removed (here a folder where the file was): the
# uninstaller names it, fails, and keeps the entry and itself for another try.
rm "$dir/styles/qmodernwindowsstyle.dll"
mkdir -p "$dir/styles/qmodernwindowsstyle.dll/in-the-way"
status=0
uninstall_here || status=$?
[ $status != 0 ] || fail "the uninstall reported success with a file it could not remove"
wine_run reg query "$key" >/dev/null 2>&1 || fail "the failed uninstall removed the uninstall entry"
[ -f "$dir/uninstall.exe" ] || fail "the failed uninstall removed the uninstaller"
[ -f "$shortcut" ] || fail "the failed uninstall removed the Start-menu shortcut"
rm -r "$dir/styles/qmodernwindowsstyle.dll"

# The uninstaller runs on from a copy of itself in the temporary folder.
wine_run "$dir/uninstall.exe" /S || fail "the silent uninstall failed with status $?"
wait_until 20 uninstalled "$dir" || true # what is left is said below
[ ! -e "$dir" ] || fail "the uninstall left $(find "$dir" | head -5 | tr '\n' ' ')"
wine_run reg query "$key" >/dev/null 2>&1 && fail "the uninstall left the registry entry $key"
profile_files >"$out/profile-after"
# The user's own programs folder, made by the first per-user install, is
# Windows' (a known folder) and stays.
diff "$out/profile-before" "$out/profile-after" >"$out/profile-diff" || true
if grep '^[<>]' "$out/profile-diff" | grep -qv '^> \./[^/]*/AppData/Local/Programs$'; then
  fail "the user's profile changed: $(cat "$out/profile-diff")"
fi

# Into a folder the user chose (/D=, last on the line) that already holds a
# file and a folder of theirs: the uninstaller takes away what it installed
# and leaves theirs as it was, the folder itself with it.
users_dir=$WINEPREFIX/drive_c/Tools
rm -rf "$users_dir"
mkdir -p "$users_dir/Мои расчёты"
echo "12 + 30 = 42" >"$users_dir/заметки.txt"
echo "7 * 6 = 42" >"$users_dir/Мои расчёты/итог.txt"
# Its files with their sizes, times and texts, and its folders (whose own
# times change whenever a file comes or goes inside).
users_files() {
  (cd "$users_dir" && find . -type f -printf '%p %s %T@\n' -o -printf '%p/\n' | sort &&
    cat заметки.txt "Мои расчёты/итог.txt")
}
users_files >"$out/users-before"
wine_run "$setup" /S '/D=C:\Tools' || fail "the silent install into C:\\Tools failed with status $?"
[ "$(registered InstallLocation)" = 'C:\Tools' ] ||
  fail "installed with /D=C:\\Tools, the entry says '$(registered InstallLocation)'"
[ -f "$users_dir/kalkulyator.exe" ] && [ -f "$users_dir/platforms/qwindows.dll" ] ||
  fail "nothing installed into C:\\Tools"
# An update, a newer installer run without /D=, goes where the first install
# went: it renews the files there, makes no second copy in the default
# folder and keeps the one entry where it was.
find "$users_dir/kalkulyator.exe" "$users_dir/Qt6Core.dll" -exec touch -d '2001-01-01 00:00:00 UTC' {} +
wine_run "$setup" /S || fail "the update of the install in C:\\Tools failed with status $?"
[ ! -e "$dir" ] || fail "the update of the install in C:\\Tools installed a second copy into $dir"
[ "$(stat -c %Y "$users_dir/Qt6Core.dll")" != 978307200 ] || fail "the update did not renew C:\\Tools\\Qt6Core.dll"
[ "$(registered InstallLocation)" = 'C:\Tools' ] ||
  fail "after the update the entry says '$(registered InstallLocation)', not C:\\Tools"
wine_run "$users_dir/uninstall.exe" /S || fail "the silent uninstall from C:\\Tools failed with status $?"
wait_until 20 uninstalled "$users_dir/uninstall.exe" || true # what is left is said below
users_files >"$out/users-after" 2>&1 || true
diff "$out/users-before" "$out/users-after" >"$out/users-diff" ||
  fail "uninstalling from C:\\Tools did not leave exactly the user's files: $(head -8 "$out/users-diff")"
wine_run reg query "$key" >/dev/null 2>&1 && fail "the uninstall from C:\\Tools left the registry entry $key"
rm -rf "$users_dir"
echo "windows installer: silent install, shortcut and entry, program started (1/8=0.125);" \
  "uninstall and install refused while it ran, changing nothing; install over it, one entry;" \
  "a file left kept the entry; silent uninstall left nothing; into a folder of the user's, theirs kept"
