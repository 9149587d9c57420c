#!/bin/sh
# SPDX-License-Identifier: MIT
# Without a usable display the calculator says so and exits with status 1,
# instead of aborting with a core dump; a missing platform plugin is named.
# Usage: no_display_test.sh KALKULYATOR
status=0
for display in "" ":987"; do
  err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$1" 2>&1 >/dev/null) && code=0 || code=$?
  if [ "$code" != 1 ] || ! printf '%s' "$err" | grep -q "no usable display"; then
    echo "FAIL: DISPLAY='$display': exit status $code, stderr: $err"
    status=1
  fi
done
# A platform whose Qt plugin is not installed is named as such.
err=$(env QT_QPA_PLATFORM=wayland-missing "$1" 2>&1 >/dev/null) && code=0 || code=$?
if [ "$code" != 1 ] || ! printf '%s' "$err" | grep -q 'cannot open a window: Qt.s platform plugin "wayland-missing" is not installed (Debian package qt6-wayland)'; then
  echo "FAIL: missing plugin: exit status $code, stderr: $err"
  status=1
fi
exit $status
