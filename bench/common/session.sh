# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the X benchmarks: the tests' own private session (an X server
# and a session bus, each stopped by its own id), and the statistics of the
# figures measured in it.

# shellcheck source=tests/lib/session.sh
source "${BASH_SOURCE[0]%/*}/../../tests/lib/session.sh"

# bench_session_start: a fresh home and runtime folder, Xvfb with no window
# manager and a session bus of its own, as a plain desktop has; stopped when
# the script exits.
bench_session_start() {
  session_start
  start_x_server 1280x1024
  failure_screen=""  # a benchmark keeps no picture of a failed start
  start_session_bus
}

# Statistics of the numbers on standard input, one a line.
bench_median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# bench_percentile P: the nearest-rank P-th percentile (100: the largest).
bench_percentile() {
  sort -n | awk -v p="$1" '{ v[NR] = $1 } END { r = int((p * NR + 99) / 100); print v[r < 1 ? 1 : r] }'
}
# bench_ratio A B: A / B to two places.
bench_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# bench_verdict RATIO TARGET: whether a ratio (or a figure) keeps within its target.
bench_verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }
