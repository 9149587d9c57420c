#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs COMMAND as root (chroots and mounts need it): directly, or through sudo
# where that asks no password; else the test is skipped (status 77).
# Usage: as_root.sh COMMAND [ARG...]
if [ "$(id -u)" -eq 0 ]; then
  exec "$@"
elif sudo -n true 2>/dev/null; then
  exec sudo -n "$@"
fi
echo "$(basename "$1"): skipped: needs root or sudo without a password"
exit 77
