#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up of kalkulyator against the toolkit's floor (a Qt Widgets program
# that shows one push button) and a peer calculator Debian packages, each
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

work=$(mktemp -d)
display_file=$work/display
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "$display_file")"
# The same plain desktop session for every program: a fresh home and a
# session bus of its own, as a desktop has.
export HOME=$work/home
mkdir -p "$HOME"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$bus")
bus_pid=$(tail -1 <<<"$bus")
trap 'kill $xvfb $bus_pid 2>/dev/null; rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A time_ms memory_kib
programs=(kalkulyator floor)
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
  [ "$name" = floor ] && commands[$name]=$floor
  if ! command -v "${commands[$name]}" >/dev/null; then
    echo "startup-bench: $name is not installed" >&2
    exit 1
  fi
  "$probe" "$settle_ms" "${commands[$name]}" >/dev/null 2>&1 || true  # warm-up: caches, page cache
  : >"$work/$name"
done
# Round by round, so that whatever else the machine does falls on all alike.
for _ in $(seq "$runs"); do
  for name in "${programs[@]}"; do
    "$probe" "$settle_ms" "${commands[$name]}" 2>>"$work/$name.err" >>"$work/$name" ||
      echo "startup-bench: a run of $name failed: $(grep startup-probe "$work/$name.err" | tail -1)" >&2
  done
done
for name in "${programs[@]}"; do
  time_ms[$name]=$(cut -d' ' -f1 "$work/$name" | median)
  memory_kib[$name]=$(cut -d' ' -f2 "$work/$name" | median)
done

echo
echo "Start-up: median of $runs runs after a warm-up, under Xvfb"
printf '%-12s %14s %16s %14s %14s\n' program "to window (ms)" "peak RSS (MiB)" "time ratio" "memory ratio"
for name in "${programs[@]}"; do
  printf '%-12s %14.1f %16.1f %14s %14s\n' "$name" "${time_ms[$name]}" \
    "$(awk -v k="${memory_kib[$name]}" 'BEGIN { print k / 1024 }')" \
    "$(awk -v a="${time_ms[kalkulyator]}" -v b="${time_ms[$name]}" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="${memory_kib[kalkulyator]}" -v b="${memory_kib[$name]}" 'BEGIN { printf "%.2f", a / b }')"
done
echo "(ratios are kalkulyator / program; floor: QApplication and one QPushButton, 300 x 424)"
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "MISSED" }'; }
time_floor=$(awk -v a="${time_ms[kalkulyator]}" -v b="${time_ms[floor]}" 'BEGIN { printf "%.2f", a / b }')
memory_floor=$(awk -v a="${memory_kib[kalkulyator]}" -v b="${memory_kib[floor]}" 'BEGIN { printf "%.2f", a / b }')
peer=""
if [ -n "${time_ms[speedcrunch]:-}" ]; then
  time_peer=$(awk -v a="${time_ms[kalkulyator]}" -v b="${time_ms[speedcrunch]}" 'BEGIN { printf "%.2f", a / b }')
  peer=", time <= 0.5 x speedcrunch ($time_peer: $(verdict "$time_peer" 0.5))"
fi
echo "targets: time <= 1.15 x floor ($time_floor: $(verdict "$time_floor" 1.15)), memory <= 1.05 x floor" \
  "($memory_floor: $(verdict "$memory_floor" 1.05))$peer"
