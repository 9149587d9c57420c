#!/bin/bash
# SPDX-License-Identifier: MIT
# Key to paint: kalkulyator against the toolkit's floor (a Qt line edit in
# the display's font and size that echoes keys) and a peer calculator Debian
# packages, each under the same private Xvfb with no window manager. In
# interleaved rounds each program is started, focused, and sent a digit and
# Backspace in turn; each key is timed from the XTest press to the first
# XDamage event of the window's repaint. Prints the median, 95th and 99th
# percentiles and the largest of all timed keys, the spread of the rounds'
# medians, and the ratios the targets are set in.
# Usage: key-latency-bench.sh PROBE KALKULYATOR FLOOR [PRESSES] [ROUNDS]
#   PRESSES timed keys per program in all (300), spread over ROUNDS starts (3).
set -euo pipefail
probe=$1
kalkulyator=$2
floor=$3
presses=${4:-300}
rounds=${5:-3}
per_round=$(((presses + rounds - 1) / rounds))
here=$(dirname "$0")
# shellcheck source=bench/common/session.sh
. "$here/../common/session.sh"

bench_session_start
work=$session_dir/bench
mkdir "$work"

programs=(kalkulyator floor)
declare -A commands=([kalkulyator]=$kalkulyator [floor]=$floor)
# The peer, where the release still has it (Debian 13 has no speedcrunch).
if command -v speedcrunch >/dev/null; then
  programs+=(speedcrunch)
  commands[speedcrunch]=speedcrunch
else
  echo "key-latency-bench: speedcrunch skipped, this Debian release has no package of it"
fi
for name in "${programs[@]}"; do
  if ! command -v "${commands[$name]}" >/dev/null; then
    echo "key-latency-bench: $name is not installed" >&2
    exit 1
  fi
  : >"$work/$name"
done
# Round by round, so that whatever else the machine does falls on all alike;
# each round's keys follow a few untimed ones (caches, lazily built parts).
for round in $(seq "$rounds"); do
  for name in "${programs[@]}"; do
    if ! "$probe" --presses "$per_round" --warm-up 10 "${commands[$name]}" >"$work/$name.$round" 2>"$work/$name.err"; then
      echo "key-latency-bench: $name failed: $(tail -1 "$work/$name.err")" >&2
      exit 1
    fi
    cat "$work/$name.$round" >>"$work/$name"
  done
done

declare -A median
echo
echo "Key to paint: $((per_round * rounds)) keys (a digit and Backspace in turn) in $rounds interleaved" \
  "starts of each program, under Xvfb, in ms"
printf '%-12s %8s %8s %8s %8s %18s %14s\n' program median p95 p99 max "round medians" "median ratio"
for name in "${programs[@]}"; do
  median[$name]=$(bench_median <"$work/$name")
done
for name in "${programs[@]}"; do
  round_medians=$(for round in $(seq "$rounds"); do bench_median <"$work/$name.$round"; done | sort -n)
  printf '%-12s %8.2f %8.2f %8.2f %8.2f %18s %14s\n' "$name" "${median[$name]}" \
    "$(bench_percentile 95 <"$work/$name")" "$(bench_percentile 99 <"$work/$name")" \
    "$(bench_percentile 100 <"$work/$name")" \
    "$(printf '%.2f-%.2f' "$(head -1 <<<"$round_medians")" "$(tail -1 <<<"$round_medians")")" \
    "$(bench_ratio "${median[kalkulyator]}" "${median[$name]}")"
done
echo "(median ratio: kalkulyator / program; floor: a read-only QLineEdit, DejaVu Sans 32 px, 300 x 53)"
p99=$(bench_percentile 99 <"$work/kalkulyator")
floor_ratio=$(bench_ratio "${median[kalkulyator]}" "${median[floor]}")
peer=""
if [ -n "${median[speedcrunch]:-}" ]; then
  peer_ratio=$(bench_ratio "${median[kalkulyator]}" "${median[speedcrunch]}")
  peer=", median <= 0.8 x speedcrunch ($peer_ratio: $(bench_verdict "$peer_ratio" 0.8))"
fi
echo "targets: median <= 1.2 x floor ($floor_ratio: $(bench_verdict "$floor_ratio" 1.2))$peer," \
  "p99 <= 4 ms ($p99: $(bench_verdict "$p99" 4))"
