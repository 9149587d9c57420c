# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154  # out and kalkulyator: set by the test
# How the program ended, for a test that must fail at once when it dies:
# the signal, and the backtrace from its core dump. The test sets `out` (an
# absolute folder) and `kalkulyator` (the executable the core dumps are read
# with). Sourced through fail.sh, whose `fail` it calls.

# Runs the command $@ in $out with core dumps on: where the system's core
# pattern is a plain name, a crash leaves its core there. Meant to run in
# the background; the command is exec'd, so $! is its process id.
run_with_core_dumps() {
  cd "$out" || exit 1
  ulimit -c unlimited 2>/dev/null || true
  exec "$@"
}

# Prints how a program that ended with status $1 ended ("with status 1",
# "by signal SIGSEGV"); after a crash, prints the backtrace of its core
# dump on standard error first and keeps it in $out/crash.txt.
how_it_ended() {
  local status=$1 core
  if [ "$status" -le 128 ]; then
    echo "with status $status"
    return
  fi
  core=$(find "$out" -maxdepth 1 -name 'core*' -type f -print -quit)
  if [ -n "$core" ] && command -v gdb >/dev/null; then
    timeout 120 gdb -batch -ex 'thread apply all bt' "$kalkulyator" "$core" >"$out/crash.txt" 2>&1 || true
    grep -E '^(Thread|#)' "$out/crash.txt" >&2 || true
    echo "by signal SIG$(kill -l $((status - 128))) (backtrace above, from $core)"
  else
    echo "by signal SIG$(kill -l $((status - 128))) (no core dump to read)"
  fi
}

# The program's process id while it is to keep running. watch_app PID
# watches it (a process of this shell's; "" stops watching): from then on
# every wait (wait_until) and every failure first looks whether it died,
# and a death fails the test at once, with its signal and backtrace: no
# condition it was to bring about will come.
watched_app=${watched_app:-}
watch_app() { watched_app=$1; }
expect_watched_alive() {
  [ -n "$watched_app" ] || return 0
  kill -0 "$watched_app" 2>/dev/null && return 0
  local status=0
  wait "$watched_app" || status=$?
  watched_app=""
  fail "the program ended $(how_it_ended "$status") while running"
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits for the program, process $1 of this shell's, to end after $2 (what
# ended it, for the failure), and fails unless it ends with status 0 within
# $exit_seconds. An exit that hangs hangs for good, so the limit can be
# generous enough for a loaded machine and the sanitizers; where it hangs,
# the backtrace of every thread is shown.
exit_seconds=${KALKULYATOR_EXIT_SECONDS:-30}
expect_clean_exit() {
  local pid=$1 status=0
  [ "$watched_app" != "$pid" ] || watched_app=""  # it is meant to end now
  if ! wait_until "$exit_seconds" process_ended "$pid"; then
    if command -v gdb >/dev/null; then
      timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt' >"$out/hang.txt" 2>&1 || true
      grep -E '^(Thread|#)' "$out/hang.txt" >&2 || true
    fi
    fail "the program did not end within $exit_seconds s after $2"
  fi
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "the program ended $(how_it_ended "$status") after $2"
}
