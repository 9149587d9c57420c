#!/bin/bash
# SPDX-License-Identifier: MIT
# The window at 100 % and at 200 % (96 and 192 dpi), each in a session of its
# own: at 200 % it is laid out twice as large, not left small (the program is
# DPI aware and Qt scales it), and it looks the same: the 200 % picture,
# halved, is the 100 % one but for the finer edges of its letters. The
# pictures are kept in OUTPUT_DIR.
# Usage: scaling_test.sh STATE_DIR KALKULYATOR.EXE OUTPUT_DIR
set -euo pipefail

state=$1
kalkulyator=$2
out=$3
# shellcheck source=tests/lib/session.sh
source "$(dirname "$0")/../lib/session.sh"
session_start
# The Wine session's home, which its prefix was made in.
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
prepare_scaled_test "$out"

for dpi in 96 192; do
  start_scaled_session "$dpi" "$out/prefix-$dpi"
  (cd / && LC_ALL=ru_RU.UTF-8 exec wine "$kalkulyator") >"$out/kalkulyator-$dpi.log" 2>&1 &
  app=$!
  watch_app "$app"
  wait_until 30 find_window || fail "at $dpi dpi the window did not appear"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$window")" # WIDTH, HEIGHT
  echo "$WIDTH $HEIGHT" >"$out/size-$dpi"
  import -window "$window" "$out/window-$dpi.png"
  watch_app ""
  stop_app
  stop_scaled_session
done

read -r width height <"$out/size-96"
read -r width_200 height_200 <"$out/size-192"
[ "$width_200" = $((2 * width)) ] && [ "$height_200" = $((2 * height)) ] ||
  fail "at 200 % the window is ${width_200}x$height_200, at 100 % ${width}x$height: not twice as large"
# The root mean square difference, 0 to 1: about 0.03 for the letters'
# edges; a layout or a font that did not scale with the rest gives several
# times that.
convert "$out/window-192.png" -resize 50% "$out/window-192-halved.png"
# (compare's status tells only whether the two differ at all.)
difference=$( (compare -metric RMSE "$out/window-96.png" "$out/window-192-halved.png" null: 2>&1 || true) |
  sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
[ -n "$difference" ] || fail "the pictures could not be compared"
awk -v d="$difference" 'BEGIN { exit !(d < 0.06) }' ||
  fail "at 200 % the window looks otherwise than at 100 % (difference $difference, in $out)"
echo "windows scaling: ${width}x$height at 100 %, ${width_200}x$height_200 at 200 %, difference $difference"
