#!/bin/bash
# SPDX-License-Identifier: MIT
# Key to paint: kalkulyator against the toolkit's floor (a Qt line edit in
# the display's font and size that echoes keys), a peer calculator Debian
# packages and an Xaw control (xcalc), each under the same private Xvfb with
# no window manager. In interleaved rounds each program is started, focused,
# and sent a digit and Backspace in turn; each key is timed from the XTest
# press to the first XDamage event of the window's repaint.
#
# A key's time on a shared machine is partly the machine's: a thread on the
# key's path (the probe, the X server, the program) may be runnable and wait
# for a core another job holds. The probe reads that wait from the kernel's
# schedstat, and the table gives the 99th percentile of the latency less the
# wait beside the raw one. The control draws a key with almost no work, so
# when even its 99th percentile is over 2 ms the run is "contended" and a
# time target it misses is marked so rather than MISSED.
#
# Everything runs on three cores that take no device interrupts (the fewest,
# then the idlest); how busy they were, the run's own work included, is
# printed with the table.
# Usage: key-latency-bench.sh PROBE KALKULYATOR FLOOR [PRESSES] [ROUNDS]
#   PRESSES timed keys per program in all (1000), spread over ROUNDS starts (5).
# Environment:
#   KEY_LATENCY_COMPARE="NAME=PROGRAM ..."  other builds of the calculator,
#       interleaved with the rest (a change's before and after in one run)
#   KEY_LATENCY_FIFO=1  as root: the probe, the X server and the programs
#       under chrt -f, so that no other job's thread takes their cores
set -euo pipefail
probe=$1
kalkulyator=$2
floor=$3
presses=${4:-1000}
rounds=${5:-5}
per_round=$(((presses + rounds - 1) / rounds))
here=$(dirname "$0")
# shellcheck source=bench/common/session.sh
. "$here/../common/session.sh"

fifo=${KEY_LATENCY_FIFO:-}
if [ -n "$fifo" ] && [ "$(id -u)" != 0 ]; then
  echo "key-latency-bench: KEY_LATENCY_FIFO needs root (chrt -f)" >&2
  exit 1
fi

# The cores: per CPU, the device interrupts so far (the numbered lines of
# /proc/interrupts; the rest are the kernel's own, on every core alike).
interrupts=$(awk 'NR == 1 { n = NF; next }
  $1 ~ /^[0-9]+:$/ { for (i = 2; i <= n + 1; i++) c[i - 2] += $i }
  END { for (i = 0; i < n; i++) print i, c[i] + 0 }' /proc/interrupts)
# cpu_times: "CPU busy total" in clock ticks for every CPU (busy: not idle,
# not waiting for the disk).
cpu_times() { awk '$1 ~ /^cpu[0-9]+$/ { t = 0; for (i = 2; i <= NF; i++) t += $i
  print substr($1, 4), t - $5 - $6, t }' /proc/stat; }
# busy_share BEFORE AFTER CPUS: the share of time CPUS were busy between two
# cpu_times readings, in per cent, one figure for each.
busy_share() {
  awk -v cpus=",$3," 'NR == FNR { b[$1] = $2; t[$1] = $3; next }
    index(cpus, "," $1 ",") { printf "%s%d%%", sep, 100 * ($2 - b[$1]) / ($3 - t[$1]); sep = " " }' \
    <(echo "$1") <(echo "$2")
}
sample=$(cpu_times)
sleep 1
idle_now=$(busy_share "$sample" "$(cpu_times)" "$(seq -s, 0 $(($(nproc) - 1)))" | tr -d % | tr ' ' '\n' | nl -v0)
cores=$(join <(sort <<<"$interrupts") <(awk '{ print $1, $2 }' <<<"$idle_now" | sort) |
  sort -k2,2n -k3,3n | head -3 | awk '{ print $1 }' | sort -n | paste -sd,)
core_interrupts=$(join <(sort <<<"$interrupts") <(tr , '\n' <<<"$cores" | sort) | awk '{ s += $2 } END { print s }')

bench_session_start
work=$session_dir/bench
mkdir "$work"
x_server=${session_pids[0]}
for pid in "${session_pids[@]}"; do taskset -apc "$cores" "$pid" >/dev/null; done
run=(taskset -c "$cores")
if [ -n "$fifo" ]; then
  for pid in "${session_pids[@]}"; do chrt -a -f -p 10 "$pid"; done
  run+=(chrt -f 10)
fi

programs=(kalkulyator)
declare -A commands=([kalkulyator]=$kalkulyator)
for compared in ${KEY_LATENCY_COMPARE:-}; do
  programs+=("${compared%%=*}")
  commands[${compared%%=*}]=${compared#*=}
done
programs+=(floor xcalc)
commands+=([floor]=$floor [xcalc]=xcalc)
# The peer, where the release still has it (Debian 13 has no speedcrunch).
if command -v speedcrunch >/dev/null; then
  programs+=(speedcrunch)
  commands[speedcrunch]=speedcrunch
else
  echo "key-latency-bench: speedcrunch skipped, this Debian release has no package of it"
fi
for name in "${programs[@]}"; do
  if ! command -v "${commands[$name]}" >/dev/null; then
    echo "key-latency-bench: $name is not installed (scripts/ensure-packages bench)" >&2
    exit 1
  fi
  : >"$work/$name"
done
# Round by round, so that whatever else the machine does falls on all alike,
# each round starting one program further on, so that none always goes
# first; each round's keys follow a few untimed ones (caches, lazily built
# parts).
before=$(cpu_times)
for round in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    name=${programs[(i + round - 1) % ${#programs[@]}]}
    if ! "${run[@]}" "$probe" --presses "$per_round" --warm-up 10 --watch "$x_server" "${commands[$name]}" \
      >"$work/$name.$round" 2>"$work/$name.err"; then
      echo "key-latency-bench: $name failed: $(tail -1 "$work/$name.err")" >&2
      exit 1
    fi
    cat "$work/$name.$round" >>"$work/$name"
  done
done
busy=$(busy_share "$before" "$(cpu_times)" "$cores")

# column N FILE: the keys' latencies (1), waits (2) or latencies less waits (3).
column() { awk -v c="$1" '{ print (c == 3) ? $1 - $2 : $c }' "$2"; }
declare -A median p99
echo
echo "Key to paint: $((per_round * rounds)) keys (a digit and Backspace in turn) in $rounds interleaved" \
  "starts of each program, under Xvfb${fifo:+, all under chrt -f}, in ms"
echo "cores $cores: $core_interrupts device interrupts since boot, busy $busy during the run" \
  "(the run's own work included); load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-12s %7s %7s %7s %7s %13s %9s %9s %12s\n' program median p95 p99 max "round medians" \
  "p99-wait" "waited" "median ratio"
for name in "${programs[@]}"; do
  median[$name]=$(column 1 "$work/$name" | bench_median)
  p99[$name]=$(column 1 "$work/$name" | bench_percentile 99)
done
for name in "${programs[@]}"; do
  round_medians=$(for round in $(seq "$rounds"); do column 1 "$work/$name.$round" | bench_median; done | sort -n)
  printf '%-12s %7.2f %7.2f %7.2f %7.2f %13s %9.2f %8s%% %12s\n' "$name" "${median[$name]}" \
    "$(column 1 "$work/$name" | bench_percentile 95)" "${p99[$name]}" \
    "$(column 1 "$work/$name" | bench_percentile 100)" \
    "$(printf '%.2f-%.2f' "$(head -1 <<<"$round_medians")" "$(tail -1 <<<"$round_medians")")" \
    "$(column 3 "$work/$name" | bench_percentile 99)" \
    "$(awk '$2 > 0.1 { n++ } END { printf "%.1f", 100 * n / NR }' "$work/$name")" \
    "$(bench_ratio "${median[kalkulyator]}" "${median[$name]}")"
done
echo "(p99-wait: the 99th percentile of each key's latency less its threads' run-queue wait;" \
  "waited: the keys that waited over 0.1 ms;"
echo " median ratio: kalkulyator / program; floor: a read-only QLineEdit, DejaVu Sans 32 px, 300 x 53;" \
  "xcalc: the Xaw control)"
# A time target missed in a contended run says nothing of the program.
contended=$(awk -v p="${p99[xcalc]}" 'BEGIN { print (p > 2) ? 1 : "" }')
verdict() {
  local result
  result=$(bench_verdict "$1" "$2")
  [ "$result" = MISSED ] && [ -n "$contended" ] && result=contended
  echo "$result"
}
if [ -n "$contended" ]; then
  echo "run: contended (the control's p99 is ${p99[xcalc]} ms, over 2 ms)"
else
  echo "run: uncontended (the control's p99 is ${p99[xcalc]} ms)"
fi
# Beside each ratio, the floor's own: what no Qt Widgets program goes below.
floor_ratio=$(bench_ratio "${median[kalkulyator]}" "${median[floor]}")
control_ratio=$(bench_ratio "${median[kalkulyator]}" "${median[xcalc]}")
peer=""
if [ -n "${median[speedcrunch]:-}" ]; then
  peer_ratio=$(bench_ratio "${median[kalkulyator]}" "${median[speedcrunch]}")
  peer=" median <= 0.8 x speedcrunch ($peer_ratio: $(verdict "$peer_ratio" 0.8);"
  peer+=" the floor's $(bench_ratio "${median[floor]}" "${median[speedcrunch]}")),"
fi
echo "targets:$peer median <= 2 x xcalc ($control_ratio: $(verdict "$control_ratio" 2);" \
  "the floor's $(bench_ratio "${median[floor]}" "${median[xcalc]}")), median <= 1.2 x floor" \
  "($floor_ratio: $(verdict "$floor_ratio" 1.2)), p99 <= 1.5 ms (${p99[kalkulyator]}:" \
  "$(verdict "${p99[kalkulyator]}" 1.5); the floor's ${p99[floor]})"
if [ -z "$fifo" ] && [ "$(id -u)" = 0 ]; then
  echo "(as root, KEY_LATENCY_FIFO=1 runs it again with everything under chrt -f)"
fi
