# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154  # window, WIDTH, keypad_top, out: set by the test that sources this
# What the end-to-end tests of the window share: the keypad clicked with the
# mouse, and the wait for the program to end. Source it after setting
# `window` (the X window), `WIDTH`, `keypad_top`, `out` and `kalkulyator`,
# and defining `fail`.

# shellcheck source=tests/e2e/crash_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/crash_lib.sh"

# The keypad fills the 347 logical pixels below the display, 4 x 4 cells.
readonly keypad_height=347
declare -A cell=([7]="0 0" [8]="0 1" [9]="0 2" [/]="0 3" [4]="1 0" [5]="1 1" [6]="1 2" ['*']="1 3"
                 [1]="2 0" [2]="2 1" [3]="2 2" [-]="2 3" [0]="3 0" [C]="3 1" [=]="3 2" [+]="3 3")

# Clicks the keypad key at row $1, column $2 (from 0). No pause is needed:
# the X server delivers the clicks in order, each at its own position, and
# whoever reads the display next waits for the text it expects.
click_key() {
  local x=$((WIDTH * (2 * $2 + 1) / 8)) y=$((keypad_top + keypad_height * (2 * $1 + 1) / 8))
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Clicks the keys with the given captions, in order.
press() {
  local key
  for key in "$@"; do
    # shellcheck disable=SC2086
    click_key ${cell[$key]}
  done
}

# Waits for process $1 to end, and fails unless it ends with status 0; a
# crash is told by its signal, with the backtrace of its core dump where
# the program ran with core dumps on. An exit that hangs hangs for good, so
# the limit is generous: a loaded machine or a sanitizer build may take
# seconds to exit.
expect_exit_ok() {
  local status=0
  for _ in $(seq 300); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the program did not end on Выход"
  wait "$1" || status=$?
  [ "$status" = 0 ] || fail "the program ended $(how_it_ended "$status") on Выход"
}
