#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows resources compile with the MinGW resource compiler and hold the
# icon, the manifest and the version.
# Usage: windows_resource_test.sh KALKULYATOR_RC
set -eu
rc=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The resources include no headers, so the host's preprocessor will do.
x86_64-w64-mingw32-windres --preprocessor=cpp -i "$rc" -O coff -o "$out/kalkulyator.res"
x86_64-w64-mingw32-windres -J coff -i "$out/kalkulyator.res" -O rc -o "$out/back.rc"
status=0
for expected in '"MAINICON" 14' '1 24' '1 VERSIONINFO' 'FILEVERSION 1, 0, 0, 0' 'BLOCK "040904E4"' \
  'VALUE "ProductVersion", "1.0.0.0"' 'VALUE "Translation", 0x409, 1252'; do
  grep -qF "$expected" "$out/back.rc" || { echo "FAIL: no '$expected' in the compiled resources"; status=1; }
done
for expected in PerMonitorV2 true/pm Microsoft.Windows.Common-Controls asInvoker; do
  grep -qa "$expected" "$out/kalkulyator.res" || { echo "FAIL: the manifest lacks $expected"; status=1; }
done
exit $status
