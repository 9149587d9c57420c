# shellcheck shell=bash disable=SC2154  # out and kalkulyator: set by the test that sources this
# SPDX-License-Identifier: MIT
# How the program ended, for a test that must fail at once when it dies:
# the signal, and the backtrace from its core dump. Source it after setting
# `out` (an absolute folder) and `kalkulyator`.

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
