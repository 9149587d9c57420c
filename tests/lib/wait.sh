# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The one way the tests wait for something to happen.

# shellcheck source=tests/lib/fail.sh
source "${BASH_SOURCE[0]%/*}/fail.sh"

# wait_until SECONDS COMMAND...: runs the command ten times a second until
# it succeeds; fails (status 1) once SECONDS have passed and it has had
# SECONDS x 10 tries, so a slow condition (a screenshot, a probe) on a busy
# machine still gets all its tries. A watched program (watch_app) that dies
# fails the test at once. A condition that reads the screen or a log anew
# at each try is a function, or a string for `eval`.
wait_until() {
  local tries=$(($1 * 10)) deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    expect_watched_alive
    ((--tries > 0)) || [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
