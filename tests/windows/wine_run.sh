#!/bin/bash
# Runs a Windows program in the tests' Wine session.
# Usage: wine_run.sh STATE_DIR PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
state=$1
shift
# shellcheck disable=SC1091
source "$state/env"
exec wine "$@"
