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
# The inclusive instructions of function $2 in profile $1, and its calls.
cost_and_calls() {
  callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$1" 2>/dev/null | awk -v fn="$2" '
    done { next }  # read on to the end: an early exit would break the pipe
    /^$/ { calls = 0; next }
    / < / { s = $0; sub(/.*\(/, "", s); sub(/x\).*/, "", s); calls += s; next }
    index($0, "*  ") && index($0, ":" fn " [") { gsub(",", "", $1); print $1, calls; done = 1 }'
}
# A key's cost is split in two: its handling (the press and the release, up
# to the repaint it asks for) is the same at any speed; its repaints are not.
# The pressed look lasts 100 ms, and under callgrind on a busy machine it may
# be over before the key's own repaint, which then paints once for both.
printf '%-18s %12s %14s %11s %16s\n' program "start-up (M)" "key total (k)" "handling (k)" "repaints: n, k"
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
  startup=$(grep -h '^summary:' "$out/$name".*.1 | awk '{ printf "%.1f", $2 / 1e6 }')
  total=- handling=- repaints=-
  if [ "${keys[$name]}" -gt 0 ]; then
    profile=$(ls "$out/$name".*.2)
    total=$(grep -h '^summary:' "$profile" | awk -v k="${keys[$name]}" '{ printf "%.1f", $2 / k / 1e3 }')
    handling=$(cost_and_calls "$profile" 'QGuiApplicationPrivate::processKeyEvent(QWindowSystemInterfacePrivate::KeyEvent*)' |
      awk -v k="${keys[$name]}" '{ printf "%.1f", $1 / k / 1e3 }')
    repaints=$(cost_and_calls "$profile" 'QWidgetRepaintManager::paintAndFlush()' |
      awk '{ printf "%d, %.1f", $2, $1 / $2 / 1e3 }')
  fi
  printf '%-18s %12s %14s %11s %16s\n' "$name" "$startup" "$total" "$handling" "$repaints"
  [ "$name" != kalkulyator ] || key_total=$total
done
echo "(instructions, all threads; per key: $presses keys, a digit and Backspace in turn; a repaint's mean)"
echo "(profiles in $out: callgrind_annotate --inclusive=yes FILE)"
echo "target: a key's instructions <= 400k ($key_total k: $(bench_verdict "$key_total" 400))"
