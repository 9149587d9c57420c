#!/bin/bash
# SPDX-License-Identifier: MIT
# Where the instructions of start-up and of a key go, counted by callgrind
# (all threads together):
# unlike wall-clock times, the counts do not depend on what else the machine
# is doing, so a change's effect shows even on a busy machine. Runs
# kalkulyator and the floors under callgrind on a private Xvfb, through the
# key-latency probe, and prints the instructions until the window is painted
# and per key (a digit and Backspace in turn, each with its repaints), then
# keeps the profiles for callgrind_annotate in OUT.
# Usage: instructions.sh BUILD_DIR [OUT] [PRESSES]
set -euo pipefail
build=$1
out=${2:-$build/bench/callgrind}
presses=${3:-40}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/common/session.sh
. "$here/../common/session.sh"
if ! command -v valgrind >/dev/null; then
  echo "instructions: valgrind is not installed (scripts/ensure-packages profile)" >&2
  exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
bench_session_start
work=$session_dir/bench
mkdir "$work"

# The start-up floor shows one button and takes no keys: its start-up alone.
programs=(kalkulyator startup-floor key-latency-floor)
declare -A commands=([kalkulyator]=$build/kalkulyator [startup-floor]=$build/bench/startup-floor
  [key-latency-floor]=$build/bench/key-latency-floor)
declare -A keys=([kalkulyator]=$presses [startup-floor]=0 [key-latency-floor]=$presses)
printf '%-18s %22s %18s\n' program "start-up (M instr.)" "per key (k instr.)"
for name in "${programs[@]}"; do
  rm -f "$out/$name".*
  # Slow under valgrind: generous waits, and quiet long enough for the
  # pressed look's timer.
  "$build/bench/key-latency-probe" --presses "${keys[$name]}" --warm-up 4 --quiet 600 --timeout 30000 \
    --hook "$here/callgrind-hook.sh" \
    valgrind --tool=callgrind --quiet --callgrind-out-file="$out/$name.%p" "${commands[$name]}" \
    >/dev/null 2>"$work/$name.err" || {
    echo "instructions: $name failed: $(tail -3 "$work/$name.err")" >&2
    exit 1
  }
  startup=$(grep -h '^summary:' "$out/$name".*.1 | awk '{ print $2 }')
  per_key=-
  if [ "${keys[$name]}" -gt 0 ]; then
    per_key=$(grep -h '^summary:' "$out/$name".*.2 | awk -v k="${keys[$name]}" '{ printf "%.1f", $2 / k / 1e3 }')
  fi
  printf '%-18s %22.1f %18s\n' "$name" "$(awk -v n="$startup" 'BEGIN { print n / 1e6 }')" "$per_key"
done
echo "(profiles in $out: callgrind_annotate --inclusive=yes FILE)"
