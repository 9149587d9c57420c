#!/bin/sh
# SPDX-License-Identifier: MIT
# The key-latency probe's hook under callgrind: start-up's instructions are
# dumped once the window is painted and counting stops; it starts afresh for
# the timed keys and their instructions are dumped after the last one.
# Usage (by the probe): callgrind-hook.sh painted|measuring|measured PID
set -eu
phase=$1
pid=$2
case "$phase" in
  painted)
    callgrind_control --dump=startup "$pid" >/dev/null
    callgrind_control --instr=off "$pid" >/dev/null
    ;;
  measuring)
    callgrind_control --zero "$pid" >/dev/null
    callgrind_control --instr=on "$pid" >/dev/null
    ;;
  measured)
    callgrind_control --dump=keys "$pid" >/dev/null
    ;;
  *)
    echo "callgrind-hook: unknown phase '$phase'" >&2
    exit 2
    ;;
esac
