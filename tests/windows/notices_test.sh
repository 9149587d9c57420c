#!/bin/bash
# SPDX-License-Identifier: MIT
# The licence and the third-party notices ship with the Windows build: the
# folder and the zip carry LICENSE.txt and THIRD-PARTY-NOTICES.txt; the
# notices name every file of the folder, the code the Qt for Windows bundled
# by its own build configuration, the versions the DLLs themselves carry, and
# the licence texts; and a DLL the notices know nothing of stops the build.
# Usage: notices_test.sh FOLDER ZIP QT_PREFIX
set -euo pipefail

folder=$1
zip=$2
qt=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
notices=$folder/THIRD-PARTY-NOTICES.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
# shellcheck source=tests/lib/fail.sh
source "$(dirname "$0")/../lib/fail.sh"
has() { grep -qF -- "$1" "$work/notices" || record_failure "the notices lack: $1"; }

unzip -l "$zip" >"$work/zip"
for file in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  [ -f "$folder/$file" ] || record_failure "the folder lacks $file"
  grep -q "/$file\$" "$work/zip" || record_failure "the zip lacks $file"
done
# Windows' text files end their lines in CR LF (Notepad before Windows 10
# shows a text without them as one line): every line of both, the last too,
# in the folder and the same bytes in the zip.
for file in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  lines=$(wc -l <"$folder/$file")
  with_cr=$(LC_ALL=C grep -c $'\r$' "$folder/$file" || true)
  [ "$lines" -gt 0 ] && [ "$with_cr" = "$lines" ] && [ "$(tail -c 1 "$folder/$file" | od -An -tx1)" = " 0a" ] ||
    record_failure "$file in the folder: $with_cr of its $lines lines end in CR LF"
  unzip -p "$zip" "*/$file" | cmp -s - "$folder/$file" || record_failure "$file in the zip is not the folder's, byte for byte"
done
cmp -s <(tr -d '\r' <"$folder/LICENSE.txt") "$repo/LICENSE" || record_failure "LICENSE.txt is not the program's licence"
tr -d '\r' <"$notices" >"$work/notices"

# Every file of the folder, by the name Windows shows.
while IFS= read -r file; do
  grep -qxF "${file//\//\\}" "$work/notices" || record_failure "the notices do not name $file"
done < <(cd "$folder" && find . -type f | sed 's|^\./||')

# What Qt's build bundled rather than took from the system, as its
# configuration says, and the folder in its source that Debian's copyright
# file describes.
features=$(cat "$qt"/mkspecs/modules/qt_lib_{core,gui}_private.pri "$qt"/mkspecs/modules/qt_lib_{core,gui}.pri)
enabled() { grep -E "^QT\.[a-z_]+\.enabled_features = " <<<"$features" | grep -qw -- "$1"; }
# A Files field (or its continuation) naming the folder.
described() { grep -qE "^(Files:)? +src/3rdparty/$1/" "$work/notices" || record_failure "the notices lack src/3rdparty/$1"; }
bundled=0
for pair in pcre2:pcre2 doubleconversion:double-conversion freetype:freetype harfbuzz:harfbuzz-ng png:libpng \
  textmarkdownreader:md4c; do
  feature=${pair%%:*}
  if enabled "$feature" && ! enabled "system-$feature"; then
    described "${pair#*:}"
    bundled=$((bundled + 1))
  fi
done
enabled system-zlib || { described zlib; bundled=$((bundled + 1)); }
enabled system-libb2 || { has "BLAKE2"; bundled=$((bundled + 1)); }
[ $bundled -ge 5 ] || record_failure "only $bundled bundled libraries found in Qt's configuration: is $qt a Qt prefix?"

# The versions the notices give are the ones inside the DLLs.
version_in() { # version_in DLL NAME PATTERN-BEFORE-THE-VERSION
  local version
  version=$(sed -n "s/.*$2 \\([0-9][0-9.]*[0-9]\\).*/\\1/p" "$work/notices" | head -1)
  [ -n "$version" ] || { record_failure "the notices give no version of $2"; return; }
  x86_64-w64-mingw32-strings -a "$folder/$1" >"$work/strings"
  grep -qF -- "$3$version" "$work/strings" || record_failure "$1 does not carry $2 $version"
}
version_in Qt6Core.dll PCRE2 ""
version_in Qt6Core.dll zlib "deflate "
version_in Qt6Gui.dll libpng "libpng version "

# The licences and where Qt's source is.
for text in "GNU LESSER GENERAL PUBLIC LICENSE" "GNU GENERAL PUBLIC LICENSE" "GCC RUNTIME LIBRARY EXCEPTION" \
  "Debian's source package qt6-base, version" "scripts/build-windows-qt" "mingw-w64-libraries/winpthreads/" \
  "License: Zlib" "License: libpng" "License: FTL"; do
  has "$text"
done

# A DLL added to the folder without a notice stops the build, naming it.
# A copy, not links: the temporary folder may be on another file system.
cp -a "$folder" "$work/folder"
cp "$folder/Qt6Core.dll" "$work/folder/Qt6Network.dll"
if "$repo/scripts/windows-notices" "$work/folder" "$qt" "$work/out.txt" 2>"$work/error"; then
  record_failure "the notices were written for a folder with a DLL they do not describe"
fi
grep -q 'no notice for Qt6Network.dll' "$work/error" || record_failure "the refusal does not name the DLL: $(cat "$work/error")"

[ "$failed" = 0 ] && echo "windows notices: LICENSE.txt and the notices in the folder and zip; every file, $bundled bundled libraries, their versions and licences"
exit "$failed"
