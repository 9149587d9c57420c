#!/bin/bash
# SPDX-License-Identifier: MIT
# The system's high contrast under Wine, what of it Wine can show: with a
# high-contrast set of system colours (Windows' "High Contrast Black", in
# HKCU\Control Panel\Colors) but high contrast itself off, the window stays
# purple, the very pixels of a session with Wine's own colours. The probe
# shows the colours reached the system and that high contrast reads as off.
# That it then follows high contrast cannot be shown here: Wine (8 and 10)
# answers SPI_GETHIGHCONTRAST with no flags set, and refuses to set them; the
# probe asks, and the test prints what Wine answered.
# Usage: high_contrast_test.sh STATE_DIR KALKULYATOR.EXE COLOUR_PROBE.EXE OUTPUT_DIR
set -euo pipefail

state=$1
kalkulyator=$2
probe=$3
out=$4
# shellcheck source=tests/lib/session.sh
source "$(dirname "$0")/../lib/session.sh"
# shellcheck source=tests/lib/contrast.sh
source "$(dirname "$0")/../lib/contrast.sh"
# shellcheck source=tests/lib/keypad.sh
source "$(dirname "$0")/../lib/keypad.sh"
session_start
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
prepare_scaled_test "$out"

# Windows' High Contrast Black.
colours=(Window "0 0 0" WindowText "255 255 255" ButtonFace "0 0 0" ButtonText "255 255 255"
  Hilight "26 235 255" HilightText "0 0 0" GrayText "63 242 63" Menu "0 0 0" MenuText "255 255 255"
  Background "0 0 0" InfoWindow "0 0 0" InfoText "255 255 255")
expected_probe=$'flags 0\nWindow #000000\nWindowText #ffffff\nButtonFace #000000\nButtonText #ffffff\nHilight #1aebff\nHilightText #000000'

# The calculator's window in a session of its own ($1: plain or contrast),
# its picture in $out/$1.png; the probe's answers in $out/$1-probe.
picture() {
  local i
  start_scaled_session 96 "$out/prefix-$1"
  if [ "$1" = contrast ]; then
    for ((i = 0; i < ${#colours[@]}; i += 2)); do
      wine_run reg add 'HKCU\Control Panel\Colors' /v "${colours[i]}" /t REG_SZ /d "${colours[i + 1]}" /f \
        >/dev/null 2>&1 || fail "the colour ${colours[i]} could not be set"
    done
  fi
  wine_run "$probe" | tr -d '\r' >"$out/$1-probe" || fail "the colour probe failed"
  (cd / && LC_ALL=ru_RU.UTF-8 exec wine "$kalkulyator") >"$out/kalkulyator-$1.log" 2>&1 &
  app=$!
  watch_app "$app"
  wait_until 30 find_window || fail "$1: the window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
  shot=$out/$1.png
  wait_until 10 still || fail "$1: the window's picture does not hold still"
  if [ "$1" = contrast ]; then
    wine_run "$probe" on | tr -d '\r' >"$out/contrast-probe-on" || fail "the colour probe failed"
  fi
  watch_app ""
  stop_app
  stop_scaled_session
}

picture plain
picture contrast
# The colours reached the system: the change would be seen.
[ "$(cat "$out/contrast-probe")" = "$expected_probe" ] ||
  fail "the high-contrast colours did not reach the system: $(tr '\n' ' ' <"$out/contrast-probe")"
! cmp -s "$out/plain-probe" "$out/contrast-probe" || fail "the plain session has the high-contrast colours"
# Key 5's face: the top left corner of the middle of the key, clear of its
# caption and its edge.
keypad_top=$((HEIGHT - keypad_height))
key_area 5
read -r x y _ <<<"$area"
face=$(convert "$out/contrast.png" -crop "1x1+$x+$y" txt:- | grep -o '#[0-9A-F]\{6\}')
[ "$face" = "#453366" ] || fail "with the high-contrast colours key 5 is $face, not purple"
[ "$(area_digest "$out/contrast.png" 0 0 "$WIDTH" "$HEIGHT")" = "$(area_digest "$out/plain.png" 0 0 "$WIDTH" "$HEIGHT")" ] ||
  fail "with the high-contrast colours the window is not as with Wine's own (plain.png, contrast.png)"
echo "windows high contrast: with High Contrast Black's colours and high contrast off, purple and pixel-equal to" \
  "Wine's own colours; asked to turn it on, Wine answered: $(tr '\n' ' ' <"$out/contrast-probe-on" | cut -d' ' -f1-4)"
