#!/bin/sh
# SPDX-License-Identifier: MIT
# Without a usable display the calculator says so and exits with status 1,
# instead of aborting with a core dump; a missing platform plugin is named.
# With no display named at all it says so in one line before Qt tries (no
# word of Qt's plugins, nor of the C locale); a platform asked for is Qt's
# to try.
# Usage: no_display_test.sh KALKULYATOR
status=0
no_display='kalkulyator: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)'
for display in unset empty; do
  if [ "$display" = unset ]; then display_env="-u DISPLAY"; else display_env="DISPLAY="; fi
  # shellcheck disable=SC2086
  err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE $display_env LANG=C LC_ALL= "$1" 2>&1 >/dev/null) &&
    code=0 || code=$?
  if [ "$code" != 1 ] || [ "$err" != "$no_display" ]; then
    echo "FAIL: DISPLAY $display: exit status $code, stderr:"
    printf '%s\n' "$err"
    status=1
  fi
done
# A display named that does not answer: Qt's platform plugin tries it.
err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987 "$1" 2>&1 >/dev/null) && code=0 || code=$?
# Qt 6.5 and later add a guess at a missing libxcb-cursor, which is no reason
# once the plugin has loaded.
if [ "$code" != 1 ] || ! printf '%s' "$err" | grep -q "no usable display" || printf '%s' "$err" | grep -q xcb-cursor ||
  ! printf '%s' "$err" | grep -qx "could not connect to display :987"; then
  echo "FAIL: DISPLAY=:987: exit status $code, stderr: $err"
  status=1
fi
# Asked for on the command line, the offscreen platform starts: the unknown
# argument after it is what ends the program.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$1" -platform offscreen 12+3 2>&1 >/dev/null) &&
  code=0 || code=$?
if [ "$code" != 2 ] || ! printf '%s' "$err" | grep -q "unexpected argument '12+3'"; then
  echo "FAIL: -platform offscreen without a display: exit status $code, stderr: $err"
  status=1
fi
# Which starts Qt says no display itself only where Qt could find none: an
# argument of another kind, with no display, is still no display; a
# platform asked for with two dashes is one asked for; a Wayland session is
# Qt's to try (its default socket), even without WAYLAND_DISPLAY.
# Each row: the exit status, what stderr holds (a grep pattern), the
# environment, then the arguments.
while IFS='|' read -r want_code want_err session args; do
  # shellcheck disable=SC2086
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u XDG_RUNTIME_DIR \
    LANG=C LC_ALL= $session timeout 20 "$1" $args 2>&1 >/dev/null) && code=0 || code=$?
  if [ "$code" != "$want_code" ] || ! printf '%s' "$err" | grep -q -- "$want_err"; then
    echo "FAIL: no display, $session, arguments '$args': exit status $code (want $want_code), stderr: $err"
    status=1
  fi
done <<'ROWS'
1|^kalkulyator: cannot open a window: no display (neither|LANG=C|12+3
2|unexpected argument '12+3'|LANG=C|--platform offscreen 12+3
1|no usable display (is DISPLAY|XDG_SESSION_TYPE=wayland|
ROWS
# A platform whose Qt plugin is not installed is named as such.
err=$(env QT_QPA_PLATFORM=wayland-missing "$1" 2>&1 >/dev/null) && code=0 || code=$?
if [ "$code" != 1 ] || ! printf '%s' "$err" | grep -q 'cannot open a window: Qt.s platform plugin "wayland-missing" is not installed (Debian package qt6-wayland)'; then
  echo "FAIL: missing plugin: exit status $code, stderr: $err"
  status=1
fi
exit $status
