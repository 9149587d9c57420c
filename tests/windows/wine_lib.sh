# SPDX-License-Identifier: MIT
# Sourced by the Windows tests: the session's environment and wine_run.
# Usage: source wine_lib.sh STATE_DIR
# shellcheck shell=bash disable=SC1091
source "$1/env"

# Runs a Windows program with its output going through files. The programs
# Wine starts on the way (services, the desktop process) live on after it
# with its output: a pipe there, such as ctest's or a $(...), would stay open.
wine_run() {
  local out err status=0
  out=$(mktemp)
  err=$(mktemp)
  wine "$@" >"$out" 2>"$err" || status=$?
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  return $status
}
