#!/bin/bash
# SPDX-License-Identifier: MIT
# The installer as a user goes through it, in Russian, at 96 and at 192 dpi:
# welcome, Cancel (which asks first), licence, folder, installing, finish
# with the calculator started; then the uninstaller, which finds the
# calculator running and waits for it with Retry, and removes everything
# once it is closed. Every page is read through Windows (dialog_probe.exe)
# and photographed into OUTPUT_DIR; every text the user reads names the
# program «Калькулятор» in a case Russian allows.
# Each resolution runs in a copy of the session's Wine prefix, with its own
# wine server and a screen of its own (tests/lib/session.sh) large enough
# for 200 % pages.
# Usage: installer_pages_test.sh STATE_DIR SETUP.EXE DIALOG_PROBE.EXE OUTPUT_DIR
set -euo pipefail

state=$1
setup=$2
probe=$3
out=$4
rm -rf "$out"
mkdir -p "$out"
# shellcheck source=tests/lib/session.sh
source "$(dirname "$0")/../lib/session.sh"
session_start
# The Wine session's home, which its prefix was made in.
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
export LC_ALL=C.UTF-8
# The installer is started as on a Russian Windows: Wine's own texts (the
# message boxes' buttons) in Russian too.
russian() { (cd / && exec env LC_ALL=ru_RU.UTF-8 wine "$@") </dev/null >/dev/null 2>&1 & }
calculator=""
show_on_failure "the texts on the screen" '[ ! -f "$out/texts" ] || sed "s/^/  /" "$out/texts"'
stop_session() {
  [ -n "$calculator" ] && kill "$calculator" 2>/dev/null
  calculator=""
  stop_scaled_session
}
trap 'stop_session; rm -rf "$out"/prefix-*; session_stop' EXIT

# Whether some window on the screen shows TEXT; the texts are read anew
# into $out/texts.
texts_file=""
shows() {
  wine_run "$probe" "$texts_file" >/dev/null 2>&1 || true
  grep -qF -- "$1" "$out/texts" 2>/dev/null
}
expect_shown() { wait_until 12 shows "$1" || fail "no window shows «$1»"; }
# Photographs the screen, cut to what is on it, and keeps the page's texts.
page() {
  import -window root "$out/screen.png"
  convert "$out/screen.png" -trim +repage "$out/$dpi-$1.png"
  cp "$out/texts" "$out/$dpi-$1.txt"
}

for dpi in 96 192; do
  start_scaled_session "$dpi" "$out/prefix-$dpi"
  texts_file=$(wine_run winepath -w "$out/texts" | tr -d '\r')
  russian "$setup"

  expect_shown "Вас приветствует мастер установки Калькулятора"
  page 1-welcome
  xdotool key Escape
  expect_shown "Прервать установку Калькулятора?"
  page 2-cancel-asks
  xdotool key Tab Return # «Нет»
  wait_until 10 eval '! shows "Прервать"' || fail "the question on Cancel did not go"
  grep -qF "Вас приветствует" "$out/texts" || fail "answering «Нет» to Cancel did not keep the installer"
  xdotool key Return
  expect_shown "Условия, на которых распространяются Калькулятор"
  grep -qF "MIT License" "$out/texts" || fail "the licence page does not show the MIT licence"
  page 3-licence
  xdotool key Return
  expect_shown "Выберите папку, в которую будет установлен Калькулятор."
  page 4-folder
  xdotool key Return
  expect_shown "Калькулятор установлен."
  page 5-installed
  xdotool key Return
  expect_shown "&Запустить Калькулятор"
  page 6-finish
  xdotool key Return # «Готово», with the calculator started
  wait_until 30 find_window || fail "the finish page did not start the calculator"
  calculator=$(xdotool getwindowpid "$window")
  dir=$(find "$WINEPREFIX/drive_c/users" -maxdepth 5 -path '*/AppData/Local/Programs/Kalkulyator')
  for file in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    [ -f "$dir/$file" ] || fail "the install lacks $file"
  done

  russian "$dir/uninstall.exe"
  expect_shown "Калькулятор будет удалён из указанной папки."
  page 7-uninstall
  xdotool key Return
  expect_shown 'Калькулятор запущен. Закройте его и нажмите „Повтор“.'
  page 8-running
  [ -f "$dir/kalkulyator.exe" ] || fail "the uninstaller removed the running calculator's program"
  # «Повтор» once it has ended: Windows lets its mark go with the process.
  kill "$calculator"
  wait_until 10 eval '! kill -0 "$calculator" 2>/dev/null' || fail "the calculator did not end"
  calculator=""
  xdotool key Return # «Повтор»
  expect_shown "Калькулятор удалён с этого компьютера."
  page 9-uninstalled
  xdotool key Return
  wait_until 20 test ! -e "$dir" || true # what is left is said below
  [ ! -e "$dir" ] || fail "the uninstaller left $(find "$dir" | head -5 | tr '\n' ' ')"
  stop_session
done

# Russian declines the name: after these words it stands in the genitive,
# «Калькулятора». The Latin spelling and the tool's own name never show.
cat "$out"/*-*.txt >"$out/all-texts"
if grep -niE '(установк[аиу]|удалени[еяю]|мастер[а]? (установки|удаления)|файлы) Калькулятор([^а]|$)' "$out/all-texts" ||
  grep -niE 'Kalkulyator [0-9]|Nullsoft|NSIS' "$out/all-texts"; then
  fail "a text above names the program wrongly"
fi
# At 192 dpi the pages are laid out twice as large, not stretched.
width_96=$(identify -format %w "$out/96-1-welcome.png")
width_192=$(identify -format %w "$out/192-1-welcome.png")
[ $((width_192 * 10 / width_96)) -ge 18 ] || fail "at 192 dpi the welcome page is $width_192 wide, at 96 dpi $width_96"
# The welcome page's picture is the one drawn for the page's resolution
# (installer/picture-DPI.bmp beside the installer), not another one
# stretched: the picture's area of the page (from its top left corner to
# where the page's white and the line above the buttons start) is nearer,
# by half at least, to that one scaled to the area than to any other.
pictures=$(dirname "$setup")/installer
# The first pixel of the line of pixels $2 (a crop geometry) of the picture
# $1 that is light (any channel over 0x80): how far the dark picture reaches.
dark_for() {
  convert "$1" -crop "$2" +repage txt:- | grep -o '#[0-9A-Fa-f]\{6\}' |
    awk '!found { for (i = 2; i <= 6; i += 2) if (index("89ABCDEFabcdef", substr($0, i, 1))) found = NR }
         END { if (found) print found - 1 }'
}
for dpi in 96 192; do
  shown=$out/$dpi-1-welcome.png
  width=$(dark_for "$shown" 2000x1+0+5)
  height=$(dark_for "$shown" 1x2000+5+0)
  [ -n "$width" ] && [ -n "$height" ] && [ "$width" -gt $((100 * dpi / 96)) ] ||
    fail "at $dpi dpi no picture at the welcome page's left (${width:-?} x ${height:-?})"
  convert "$shown" -crop "${width}x$height+0+0" +repage "$out/$dpi-picture.png"
  nearest="" nearest_error="" own_error=""
  for drawn in 96 144 192; do
    [ -f "$pictures/picture-$drawn.bmp" ] || fail "no $pictures/picture-$drawn.bmp"
    convert "$pictures/picture-$drawn.bmp" -filter triangle -resize "${width}x$height!" "$out/scaled.png"
    # compare's status is 1 where the pictures differ at all.
    error=$({ compare -metric RMSE "$out/$dpi-picture.png" "$out/scaled.png" null: 2>&1 || true; } |
      sed 's/.*(\(.*\))/\1/')
    echo "at $dpi dpi, the picture drawn for $drawn dpi scaled to ${width}x$height: $error off"
    if [ "$drawn" = "$dpi" ]; then
      own_error=$error
    elif [ -z "$nearest" ] || awk -v e="$error" -v n="$nearest_error" 'BEGIN { exit !(e < n) }'; then
      nearest=$drawn nearest_error=$error
    fi
  done
  awk -v own="$own_error" -v other="$nearest_error" 'BEGIN { exit !(own * 2 <= other) }' ||
    fail "at $dpi dpi the welcome page's picture is not the one drawn for $dpi dpi ($own_error off) but" \
      "nearer the one for $nearest dpi ($nearest_error off): $out/$dpi-picture.png"
done
echo "windows installer pages: 9 pages at 96 and 192 dpi (${width_96} and ${width_192} wide), in $out"
