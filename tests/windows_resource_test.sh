#!/bin/sh
# SPDX-License-Identifier: MIT
# The Windows resources compile with the MinGW resource compiler and hold the
# icon, the manifest and the version. The icon they name holds the 218 x 218,
# 24-bit image and each size Windows asks for.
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

# The icon's directory: a 6-byte header, then 16 bytes an image: width and
# height (0 for 256), colours, reserved, planes, bits per pixel, ...
icon=$(sed -n 's/^MAINICON ICON "\(.*\)"$/\1/p' "$rc")
od -An -v -tu1 -j6 -w16 "$icon" | awk 'NF == 16 && $5 + 256 * $6 <= 1 { print ($1 ? $1 : 256) "x" ($2 ? $2 : 256) "x" $7 + 256 * $8 }' |
  head -n "$(od -An -tu2 -j4 -N2 "$icon")" >"$out/sizes"
for expected in 218x218x24 16x16x24 20x20x24 24x24x24 32x32x24 40x40x24 48x48x24 64x64x24 256x256x24; do
  # True colour, with or without an alpha channel, but for the 218 x 218 image.
  case "$expected" in 218x*) pattern=$expected ;; *) pattern="${expected%x24}x(24|32)" ;; esac
  grep -Eqx "$pattern" "$out/sizes" || { echo "FAIL: the icon has no image $expected: $(tr '\n' ' ' <"$out/sizes")"; status=1; }
done
exit $status
