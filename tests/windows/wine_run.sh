#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a Windows program in the tests' Wine session.
# Usage: wine_run.sh STATE_DIR PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/wine_lib.sh" "$1"
shift
wine_run "$@"
