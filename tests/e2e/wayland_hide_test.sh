#!/bin/bash
# SPDX-License-Identifier: MIT
# Hiding windows on Wayland, under a real compositor (weston, headless).
# Qt 6.4 takes the compositor's "frame done" on a thread of its own, and
# destroys the callback twice when a window is hidden at that moment: the
# program aborts in libwayland or dies of a corrupted heap. The program's
# hide sync makes every window that leaves the screen wait until its last
# frame callback has been taken. The stress program hides a popup menu at
# every moment of its frames; its protocol log shows, for each surface Qt
# destroys, whether a frame callback was still pending then. Without the
# sync most are (which shows that the check sees the moment); with it, none
# may be, and the program must hide every menu. Each run has a time limit:
# a program that hangs is stopped with SIGABRT and read from its core.
# With Qt 6.11.2 under weston 16.0 (Debian testing) the race does not show
# (no callback pending without the sync), so the test cannot run there
# (scripts/tests-not-yet).
# Usage: wayland_hide_test.sh HIDE_STRESS OUTPUT_DIR [CYCLES]
set -euo pipefail

kalkulyator=$1  # what crash.sh reads the core dumps with
out=$2
cycles=${3:-200}
limit=100  # seconds for one run of the stress program (it takes about 10)
# shellcheck source=tests/lib/wayland.sh
source "$(dirname "$0")/../lib/wayland.sh"

if ! command -v weston >/dev/null; then
  echo "SKIP: weston is not installed (scripts/ensure-packages test installs it)"
  exit 77
fi
export WAYLAND_DISPLAY=kalkulyator-hide
compositor_log=$out/weston.log
weston --backend=headless-backend.so --no-config --idle-time=0 --socket="$WAYLAND_DISPLAY" >"$compositor_log" 2>&1 &
session_track $!
wait_for_compositor weston

# Runs the stress program with the given arguments, its protocol log in
# $out/$1.log; sets status, hidden (menus hidden), destroyed (surfaces) and
# pending (of those, destroyed with a frame callback pending). A run that
# outlived the limit has the status of SIGABRT.
stress() {
  log="$out/$1.log"
  rm -f "$out"/core*
  # timeout in the foreground, in the test's process group: in a group of
  # its own it would be the parent of the log's sed (a process of the test's
  # group), and its end could leave the test's group orphaned, which makes
  # the kernel hang up any program stopped in it (the end-to-end tests stop
  # the calculator on purpose, in the same ctest run).
  (run_with_core_dumps timeout --foreground -s ABRT "$limit" env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$kalkulyator" "$cycles" "${@:2}") \
    > >(sed -u 's/\([a-z0-9_]\)#\([0-9]\)/\1@\2/g' >"$log") 2>&1 &
  local pid=$!
  status=0
  wait "$pid" || status=$?
  if [ "$status" = 124 ]; then
    echo "the stress program ($1) did not end within $limit s" >&2
    status=$((128 + 6))
  fi
  wait_until 5 grep -q 'menus hidden\|^==\|Assertion' "$log" || true  # the log's last lines
  hidden=$(grep -o '^[0-9]* menus hidden' "$log" | grep -o '^[0-9]*' || echo 0)
  read -r destroyed pending < <(pending_callbacks "$log")
}

# Prints how many surfaces the log shows destroyed, and how many of them
# with a frame callback still pending. A callback asked for less than a
# millisecond before is left out: no compositor has answered it yet (Qt may
# draw a leaving window once more in the same instant).
pending_callbacks() {
  awk '
    function id(kind) { match($0, kind "@[0-9]+"); return substr($0, RSTART + length(kind) + 1, RLENGTH - length(kind) - 1) }
    function ms() { return substr($0, 2, index($0, "]") - 2) + 0 }
    /-> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/ {
      surface = id("wl_surface"); callback = id("wl_callback")
      asked[surface] = ms(); by[callback] = surface; next
    }
    /^\[[ 0-9.]+\] wl_callback@[0-9]+\.done\(/ {
      callback = id("wl_callback")
      if (callback in by) { delete asked[by[callback]]; delete by[callback] }
      next
    }
    /-> wl_surface@[0-9]+\.destroy\(\)/ {
      surface = id("wl_surface"); destroyed++
      if (surface in asked && ms() - asked[surface] >= 1) pending++
      delete asked[surface]
    }
    END { print destroyed + 0, pending + 0 }
  ' "$1"
}

stress unguarded --unguarded
[ "$pending" -gt 0 ] ||
  fail "without the hide sync, none of $destroyed surfaces had a frame callback pending: the check sees nothing"
race="without it $pending of $destroyed surfaces were destroyed with a frame callback pending"
if [ "$status" != 0 ]; then
  race="$race, and the program ended $(how_it_ended "$status" 2>/dev/null)"
  if [ -f "$out/crash.txt" ]; then
    mv "$out/crash.txt" "$out/unguarded-crash.txt"
    race=${race/backtrace above/backtrace in unguarded-crash.txt}
  fi
fi
stress guarded
[ "$status" = 0 ] || fail "with the hide sync, the program ended $(how_it_ended "$status")"
[ "$hidden" = "$cycles" ] || fail "with the hide sync, only $hidden of $cycles menus were hidden"
[ "$pending" = 0 ] || fail "with the hide sync, $pending of $destroyed surfaces were destroyed with a frame callback pending"
echo "hide sync: $cycles menus hidden, none of $destroyed surfaces destroyed with a frame callback pending ($race)"
