#!/bin/bash
# SPDX-License-Identifier: MIT
# The journal keeps its last 1000 lines only, so a long session costs no more
# memory than a short one: the peak resident memory of 100,000 "=" presses
# against 1,000, each run in a process of its own, the median of RUNS runs.
# Fails when the long run needs more than 1 MiB beyond the short one.
# Usage: journal-memory-bench.sh PROBE [RUNS]
set -euo pipefail
probe=$1
runs=${2:-5}
limit_kib=1024

# The median peak (KiB) of $runs runs of $probe $1.
median_peak() {
  local peaks=()
  for _ in $(seq "$runs"); do
    read -r _ _ peak < <("$probe" "$1")
    peaks+=("$peak")
  done
  printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

short=$(median_peak 1000)
long=$(median_peak 100000)
read -r _ lines _ < <("$probe" 100000)
echo "journal memory: 1,000 x '=': peak ${short} KiB; 100,000 x '=': peak ${long} KiB" \
  "(${lines} lines kept); difference $((long - short)) KiB, limit ${limit_kib} KiB"
if [ $((long - short)) -gt "$limit_kib" ]; then
  echo "FAIL: a long session needs more memory than a short one" >&2
  exit 1
fi
