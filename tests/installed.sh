#!/bin/bash
# SPDX-License-Identifier: MIT
# The end-to-end suites on the installed calculator, /usr/bin/kalkulyator,
# as the package's autopkgtests (debian/tests/control) run them: from the
# source tree, as an ordinary user, the outputs in autopkgtest's artifacts.
# Usage: tests/installed.sh x11-end-to-end|wayland-end-to-end|orca|fonts
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
work=${AUTOPKGTEST_TMP:-$(mktemp -d)}
out=${AUTOPKGTEST_ARTIFACTS:-$work}/$1
mkdir -p "$out"
kalkulyator=/usr/bin/kalkulyator
[ -x "$kalkulyator" ] || { echo "FAIL: $kalkulyator is not installed"; exit 1; }
case "$1" in
  x11-end-to-end)
    # The dock beside the window, built as the tests' build makes it.
    g++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/dock_window" "$tests/e2e/dock_window.cpp" -lX11
    exec bash "$tests/e2e/e2e_test.sh" "$kalkulyator" "$work/dock_window" "$out" openbox
    ;;
  wayland-end-to-end) exec bash "$tests/e2e/wayland_e2e_test.sh" "$kalkulyator" "$out" ;;
  orca) exec bash "$tests/orca/orca_test.sh" "$kalkulyator" "$out" ;;
  fonts)
    # The font test, built from the source against the installed Qt; the
    # fonts are what the installed system has.
    cmake -S "$tests/.." -B "$work/build" -DKALKULYATOR_TESTS=ON >"$out/configure.log" 2>&1 ||
      { tail -20 "$out/configure.log"; exit 1; }
    cmake --build "$work/build" --target font_glyph_test >"$out/build.log" 2>&1 || { tail -20 "$out/build.log"; exit 1; }
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$work/build/tests/font_glyph_test"
    ;;
  *) echo "usage: $0 x11-end-to-end|wayland-end-to-end|orca|fonts" >&2; exit 2 ;;
esac
