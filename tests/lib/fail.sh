# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Failing a test: the reason, then what the test asked to show with it (its
# logs, what Orca said), and a picture of the X screen where the test has
# one (failure.png in $out).

# shellcheck source=tests/lib/crash.sh
source "${BASH_SOURCE[0]%/*}/crash.sh"

# Pairs of a heading and a command line that prints what to show. The line
# is run when the test fails, so it reads the variables as they are then
# (the log of the program's latest run, say).
failure_notes=(${failure_notes[@]+"${failure_notes[@]}"})
show_on_failure() { failure_notes+=("$1" "$2"); }
# Set where there is an X screen to take a picture of.
failure_screen=${failure_screen:-}

fail() {
  expect_watched_alive  # a failure after the program died is its death's
  echo "FAIL: $*" >&2
  if [ -n "$failure_screen" ]; then import -window root "$out/failure.png" 2>/dev/null || true; fi
  local i
  for ((i = 0; i < ${#failure_notes[@]}; i += 2)); do
    echo "--- ${failure_notes[i]}:" >&2
    eval "${failure_notes[i + 1]}" >&2 || true
  done
  exit 1
}

# For a test of independent checks that reports every one that fails, not
# only the first: record_failure REASON says it and goes on, and the test
# ends with `exit "$failed"` (0 when none failed). `fail` always ends the
# test at once.
failed=0
record_failure() {
  echo "FAIL: $*" >&2
  failed=1
}
