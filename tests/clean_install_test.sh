#!/bin/bash
# SPDX-License-Identifier: MIT
# The packages of this build, installed into a pristine Debian 12 by
# scripts/clean-install-check. Needs root (chroot, mounts): through sudo
# where that asks no password, else the test is skipped.
# Usage: clean_install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
debs=$build/clean-install/debs
rm -rf "$debs"
mkdir -p "$debs"
(cd "$build" && cpack -G DEB -B "$debs" >"$debs/cpack.log" 2>&1) || {
  cat "$debs/cpack.log"
  exit 1
}
if [ "$(id -u)" -eq 0 ]; then
  exec "$source_dir/scripts/clean-install-check" "$build" "$debs"
elif sudo -n true 2>/dev/null; then
  exec sudo -n "$source_dir/scripts/clean-install-check" "$build" "$debs"
fi
echo "clean_install: skipped: needs root or sudo without a password"
exit 77
