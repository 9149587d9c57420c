#!/bin/bash
# SPDX-License-Identifier: MIT
# Screen readers: the calculator on a private X server, D-Bus session and
# accessibility bus, read and driven through AT-SPI by atspi_test.py.
# Usage: atspi_test.sh KALKULYATOR OUTPUT_DIR
set -euo pipefail

kalkulyator=$(realpath -m "$1")
out=$2
here=$(dirname "$0")
mkdir -p "$out"
out=$(cd "$out" && pwd)
log="$out/atspi.log"
: >"$log"

# shellcheck source=tests/lib/session.sh
source "$here/../lib/session.sh"
show_on_failure "kalkulyator's output" 'cat "$log"'
session_start
start_x_server 1024x768
start_session_bus
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

LC_ALL=ru_RU.UTF-8 "$kalkulyator" >"$log" 2>&1 &
app=$!
session_track "$app"
window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear"
xdotool windowfocus "$window"  # as a window manager does with a new window

/usr/bin/python3 "$here/atspi_test.py" || fail "the AT-SPI checks failed"
expect_clean_exit "$app" Выход  # chosen by atspi_test.py
session_forget "$app"
