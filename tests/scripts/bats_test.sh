#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the bats file $1 (a test of a script of scripts/). A file whose
# first lines say "# Needs root" is skipped without root, saying so
# (ctest's SKIP_RETURN_CODE 77).
if head -5 "$1" | grep -q '^# Needs root' && [ "$(id -u)" -ne 0 ]; then
  echo "$1: needs root (chroot, mounts)"
  exit 77
fi
exec bats --timing "$1"
