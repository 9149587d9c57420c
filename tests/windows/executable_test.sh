#!/bin/bash
# SPDX-License-Identifier: MIT
# What the Windows build carries, read from the built files with binutils and
# icoutils: the subsystems, the resources of kalkulyator.exe (icon, manifest,
# version), the installer's manifest and icon, and a folder that holds every DLL its
# programs and plugins load, but for Windows' own.
# Usage: executable_test.sh FOLDER SETUP.EXE
set -euo pipefail

folder=$1
setup=$2
exe=$folder/kalkulyator.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/lib/fail.sh
source "$(dirname "$0")/../lib/fail.sh"
expect() { # expect FILE TEXT WHAT
  grep -qF -- "$2" "$1" || record_failure "$3 lacks: $2"
}

# No console window for the calculator; the tool is a console program.
x86_64-w64-mingw32-objdump -p "$exe" >"$work/headers"
x86_64-w64-mingw32-objdump -p "$folder/kalkulyator-keys.exe" >"$work/tool-headers"
grep -q 'Subsystem.*(Windows GUI)' "$work/headers" || record_failure "kalkulyator.exe is not a GUI program"
grep -q 'Subsystem.*(Windows CUI)' "$work/tool-headers" || record_failure "kalkulyator-keys.exe is not a console program"

# The icon MAINICON: the 218 x 218, 24-bit image, and each size Windows
# asks for, from lists (16) to high-dpi Start menus (256).
wrestool -l "$exe" >"$work/list"
expect "$work/list" "--type=14 --name='MAINICON'" "the resources"
wrestool -x --type=14 --name=MAINICON "$exe" -o "$work/main.ico"
icotool -l "$work/main.ico" >"$work/icon"
expect "$work/icon" "--width=218 --height=218 --bit-depth=24 --palette-size=0" "MAINICON"
for size in 16 20 24 32 40 48 64 256; do
  grep -qE -- "--width=$size --height=$size --bit-depth=(24|32) " "$work/icon" ||
    record_failure "MAINICON has no $size x $size image in true colour: $(tr '\n' ' ' <"$work/icon")"
done
[ "$(wc -l <"$work/icon")" = 9 ] || record_failure "MAINICON holds other images: $(tr '\n' ' ' <"$work/icon")"

# The manifest (type 24, id 1).
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest"
expect "$work/manifest" '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  "the manifest"
expect "$work/manifest" '>PerMonitorV2</dpiAwareness>' "the manifest"
expect "$work/manifest" 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "the manifest"
expect "$work/manifest" '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' "the manifest"
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
  4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
  8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do # Vista, 7, 8, 8.1, 10
  expect "$work/manifest" "<supportedOS Id=\"{$os}\"/>" "the manifest"
done

# The version (type 16, id 1): 1.0.0.0 in the fixed part (after its
# signature FEEF04BD: structure version, file and product version), and the
# string table 040904E4 with the program's name.
wrestool -x --raw --type=16 --name=1 "$exe" >"$work/version"
od -An -tx1 -v "$work/version" | tr -d ' \n' >"$work/version.hex"
grep -q 'bd04effe00000100''0000010000000000''0000010000000000' "$work/version.hex" ||
  record_failure "the version resource does not say 1.0.0.0"
iconv -f UTF-16LE -t UTF-8 -c "$work/version" | tr '\0' '\n' | grep -v '^$' >"$work/strings"
value() { awk -v key="$1" 'found { print; exit } $0 ~ key "$" { found = 1 }' "$work/strings"; }
grep -q '040904E4$' "$work/strings" || record_failure "the version has no string table 040904E4"
for key in FileDescription ProductName; do
  [ "$(value "$key")" = Kalkulyator ] || record_failure "the version's $key is '$(value "$key")'"
done
for key in FileVersion ProductVersion; do
  [ "$(value "$key")" = 1.0.0.0 ] || record_failure "the version's $key is '$(value "$key")'"
done

# The installer asks for no administrator rights, and lays its pages out for
# the display's resolution rather than having Windows stretch them.
wrestool -x --raw --type=24 "$setup" >"$work/setup-manifest"
expect "$work/setup-manifest" 'level="asInvoker"' "the installer's manifest"
expect "$work/setup-manifest" '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' \
  "the installer's manifest"
expect "$work/setup-manifest" '>PerMonitorV2,System</dpiAwareness>' "the installer's manifest"
# Its icon is the program's, every size of it.
wrestool -x --type=14 "$setup" -o "$work/setup.ico"
[ "$(icotool -l "$work/setup.ico")" = "$(cat "$work/icon")" ] || record_failure "the installer's icon is not the program's"

# Every DLL that a program or plugin of the folder imports is in the folder,
# unless Windows has it: the compiler's and Qt's are found by name. The
# calculator's own imports show that they are read at all.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
imports "$exe" | grep -qx Qt6Widgets.dll || record_failure "no import of Qt6Widgets.dll read from kalkulyator.exe"
shipped=$(cd "$folder" && find . -iname '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]')
while IFS= read -r -d '' binary; do
  for dll in $(imports "$binary"); do
    case "$dll" in
      Qt6* | lib*) grep -qxF "$(tr '[:upper:]' '[:lower:]' <<<"$dll")" <<<"$shipped" ||
        record_failure "${binary#"$folder"/} needs $dll, which the folder lacks" ;;
    esac
  done
done < <(find "$folder" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
[ -f "$folder/platforms/qwindows.dll" ] || record_failure "the folder lacks platforms/qwindows.dll"

[ "$failed" = 0 ] && echo "windows executables: subsystems, icon, manifest, version, installer rights, DLLs"
exit "$failed"
