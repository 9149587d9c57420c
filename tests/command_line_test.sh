#!/bin/sh
# SPDX-License-Identifier: MIT
# The calculator's command line: --help and --version answer on standard
# output with no display, wherever they stand; whatever Qt does not take as
# its own option is an error on standard error, status 2, and no window.
# The errors run on Qt's offscreen platform, where a window, once shown,
# would keep the program running until the time-out.
# Usage: command_line_test.sh KALKULYATOR
kalkulyator=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# check STATUS DISPLAY OUT ERR ARGS...: the exit status; "none" for no
# display at all or "offscreen"; what standard output starts with (empty:
# nothing on it); a pattern that standard error holds (empty: nothing on it).
check() {
  want=$1 display=$2 out_start=$3 err_pattern=$4
  shift 4
  if [ "$display" = none ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$kalkulyator" "$@" >"$work/out" 2>"$work/err"
  else
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 20 "$kalkulyator" "$@" >"$work/out" 2>"$work/err"
  fi
  code=$?
  ok=1
  [ "$code" = "$want" ] || ok=0
  if [ -n "$out_start" ]; then
    [ "$(head -c ${#out_start} "$work/out")" = "$out_start" ] || ok=0
  else
    [ ! -s "$work/out" ] || ok=0
  fi
  if [ -n "$err_pattern" ]; then
    grep -q -- "$err_pattern" "$work/err" || ok=0
  else
    [ ! -s "$work/err" ] || ok=0
  fi
  if [ "$ok" = 0 ]; then
    echo "FAIL: kalkulyator $* ($display): status $code (expected $want)"
    echo "  stdout: $(head -3 "$work/out")"
    echo "  stderr: $(cat "$work/err")"
    status=1
  fi
}

check 0 none "Usage: kalkulyator [--help | --version]" "" --help
check 0 none "kalkulyator 1.0.0.0" "" --version
check 0 none "Usage: kalkulyator" "" --bogus --help
check 0 none "Usage: kalkulyator" "" 12+3 --help
check 2 offscreen "" "^kalkulyator: unknown option '--bogus'$" --bogus
check 2 offscreen "" "^kalkulyator: unknown option '-x'$" -x
check 2 offscreen "" "^kalkulyator: unexpected argument '12+3'" 12+3
# Qt's own options are Qt's: what is left after them is named.
check 2 offscreen "" "^kalkulyator: unknown option '--bogus'$" -platform offscreen --bogus
check 2 offscreen "" "^kalkulyator: unexpected argument 'x':" -reverse x -x
exit $status
