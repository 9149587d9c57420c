#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up of kalkulyator, with no kept journal and with a full one (1,000
# lines), against the toolkit's floor (a Qt Widgets program that shows one
# push button) and a peer calculator Debian packages, each
# under the same fresh Xvfb, in interleaved rounds: the median time until the
# main window is mapped and painted, and the median peak resident memory, over
# RUNS runs after one warm-up run.
# Usage: startup-bench.sh PROBE KALKULYATOR FLOOR [RUNS]
set -euo pipefail
probe=$1
kalkulyator=$2
floor=$3
runs=${4:-15}
settle_ms=300

here=$(dirname "$0")
# shellcheck source=bench/common/session.sh
. "$here/../common/session.sh"

bench_session_start
work=$session_dir/bench
mkdir "$work"

declare -A time_ms memory_kib states
# The kept journal each program finds: none, or 1,000 lines of a long run.
states[kalkulyator]=$work/state-none
states[full-journal]=$work/state-full
mkdir -p "$work/state-none" "$work/state-full/kalkulyator"
awk 'BEGIN {
  print "kalkulyator journal 1"
  for (i = 1; i <= 1000; i++)
    printf "2027-01-05T02:%02d:%02d.%03dZ %d,5 * 0,333333333333333 = %.15g\n", i / 60 % 60, i % 60, i % 1000, i, i * 0.5
}' >"$work/state-full/kalkulyator/journal.txt"
programs=(kalkulyator full-journal floor)
# The peer, where the release still has it (Debian 13 has no speedcrunch).
if command -v speedcrunch >/dev/null; then
  programs+=(speedcrunch)
else
  echo "startup-bench: speedcrunch skipped, this Debian release has no package of it"
fi
declare -A commands
for name in "${programs[@]}"; do
  commands[$name]=$name
  [ "$name" = kalkulyator ] && commands[$name]=$kalkulyator
  [ "$name" = full-journal ] && commands[$name]=$kalkulyator
  [ "$name" = floor ] && commands[$name]=$floor
  if ! command -v "${commands[$name]}" >/dev/null; then
    echo "startup-bench: $name is not installed" >&2
    exit 1
  fi
  XDG_STATE_HOME=${states[$name]:-$work/state-none} "$probe" "$settle_ms" "${commands[$name]}" >/dev/null 2>&1 ||
    true # warm-up: caches, page cache
  : >"$work/$name"
done
# Round by round, so that whatever else the machine does falls on all alike.
for _ in $(seq "$runs"); do
  for name in "${programs[@]}"; do
    XDG_STATE_HOME=${states[$name]:-$work/state-none} "$probe" "$settle_ms" "${commands[$name]}" \
      2>>"$work/$name.err" >>"$work/$name" ||
      echo "startup-bench: a run of $name failed: $(grep startup-probe "$work/$name.err" | tail -1)" >&2
  done
done
for name in "${programs[@]}"; do
  time_ms[$name]=$(cut -d' ' -f1 "$work/$name" | bench_median)
  memory_kib[$name]=$(cut -d' ' -f2 "$work/$name" | bench_median)
done

echo
echo "Start-up: median of $runs runs after a warm-up, under Xvfb"
printf '%-12s %14s %16s %16s %14s %14s\n' program "to window (ms)" "middle half (ms)" "peak RSS (MiB)" \
  "time ratio" "memory ratio"
for name in "${programs[@]}"; do
  printf '%-12s %14.1f %16s %16.1f %14s %14s\n' "$name" "${time_ms[$name]}" \
    "$(cut -d' ' -f1 "$work/$name" | bench_percentile 25)-$(cut -d' ' -f1 "$work/$name" | bench_percentile 75)" \
    "$(awk -v k="${memory_kib[$name]}" 'BEGIN { print k / 1024 }')" \
    "$(bench_ratio "${time_ms[kalkulyator]}" "${time_ms[$name]}")" \
    "$(bench_ratio "${memory_kib[kalkulyator]}" "${memory_kib[$name]}")"
done
echo "(ratios are kalkulyator / program; floor: QApplication and one QPushButton, 300 x 424;"
echo " full-journal: kalkulyator finding a kept journal of 1,000 lines)"
time_floor=$(bench_ratio "${time_ms[kalkulyator]}" "${time_ms[floor]}")
time_full=$(bench_ratio "${time_ms[full-journal]}" "${time_ms[floor]}")
memory_floor=$(bench_ratio "${memory_kib[kalkulyator]}" "${memory_kib[floor]}")
peer=""
if [ -n "${time_ms[speedcrunch]:-}" ]; then
  time_peer=$(bench_ratio "${time_ms[kalkulyator]}" "${time_ms[speedcrunch]}")
  peer=", time <= 0.5 x speedcrunch ($time_peer: $(bench_verdict "$time_peer" 0.5))"
fi
echo "targets: time <= 1.10 x floor ($time_floor: $(bench_verdict "$time_floor" 1.10);" \
  "with a full journal $time_full: $(bench_verdict "$time_full" 1.10)), memory <= 1.10 x floor" \
  "($memory_floor: $(bench_verdict "$memory_floor" 1.10))$peer"
