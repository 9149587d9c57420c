# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the X benchmarks: a private X server and a plain desktop
# session for the programs measured, and the statistics of their figures.

# bench_session_start WORK: Xvfb on a display number of its own choosing
# (-displayfd), a fresh home and a session bus of its own, as a desktop has;
# exports DISPLAY, HOME and DBUS_SESSION_BUS_ADDRESS. bench_session_stop ends
# both by their own pids.
#
# The server keeps its abstract socket (no "-nolisten local"): with
# -displayfd, Xvfb takes no lock file, and the bind of that socket, which
# every other Xvfb on this machine (chroots included) makes too, is the only
# thing that keeps the display number its own. Without it the server can
# take the number of a running one, and clients, which try the abstract
# socket first, then reach that other server.
bench_xvfb_pid=""
bench_bus_pid=""
bench_session_start() {
  local work=$1 display_file=$1/display
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
  bench_xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  if [ ! -s "$display_file" ]; then
    echo "bench: Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
  export HOME=$work/home
  mkdir -p "$HOME"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$bus")
  export DBUS_SESSION_BUS_ADDRESS
  bench_bus_pid=$(tail -1 <<<"$bus")
}

bench_session_stop() {
  [ -n "$bench_bus_pid" ] && kill "$bench_bus_pid" 2>/dev/null
  if [ -n "$bench_xvfb_pid" ]; then
    kill "$bench_xvfb_pid" 2>/dev/null
    wait "$bench_xvfb_pid" 2>/dev/null
  fi
  bench_xvfb_pid="" bench_bus_pid=""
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
