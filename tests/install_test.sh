#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs into a temporary root and checks the tree, the desktop files and
# the man pages. (The Debian packages are checked by debian_package_test.sh.)
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
# shellcheck source=tests/lib/desktop_files.sh
source "$(dirname "$0")/lib/desktop_files.sh"
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# shellcheck source=tests/lib/fail.sh
source "$(dirname "$0")/lib/fail.sh"

DESTDIR="$root/destdir" cmake --install "$build" --prefix /usr >/dev/null
cd "$root/destdir"
id=$desktop_id
expected=(
  usr/bin/kalkulyator
  usr/bin/kalkulyator-keys
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/kalkulyator.1
  usr/share/man/man1/kalkulyator-keys.1
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
  png_size=$(file -b "usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -o '[0-9]* x [0-9]*' || true)
  [ "$png_size" = "$size x $size" ] || record_failure "the ${size}x${size} icon is $png_size"
done
for path in "${expected[@]}"; do
  [ -e "$path" ] || record_failure "not installed: $path"
done
[ -x usr/bin/kalkulyator ] || record_failure "kalkulyator is not executable"

# The metainfo as appstreamcli reads it in the installed tree, with the
# desktop entry it launches.
expect_appstream_valid "$(appstreamcli validate-tree --no-net . 2>&1 || true)" "the installed tree"
expect_launchable_installed . "$id"
check_desktop_files "$PWD" "$PWD"
grep -q "^StartupWMClass=kalkulyator$" "usr/share/applications/$id.desktop" || record_failure "StartupWMClass"
metainfo=usr/share/metainfo/$id.metainfo.xml
grep -q "<project_license>MIT</project_license>" "$metainfo" || record_failure "the metainfo does not give the MIT licence"
grep -Eqi "exact|точный" "$metainfo" && record_failure "the metainfo calls the calculator exact"
# The man pages format without a warning where the terminal has Cyrillic and
# where it has not (the Russian names are then transliterated), and mandoc
# reads them without a remark.
for page in kalkulyator kalkulyator-keys; do
  lint=$(mandoc -T lint -W all "usr/share/man/man1/$page.1" 2>&1 || true)
  [ -z "$lint" ] || record_failure "mandoc -T lint $page: $lint"
  for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "usr/share/man/man1/$page.1" 2>&1 >"$root/$page.$locale.txt") ||
      record_failure "man $page does not format under LC_ALL=$locale"
    [ -z "$warnings" ] || record_failure "man $page under LC_ALL=$locale warns: $warnings"
  done
done
grep -q "Zakrepit' razmer okna (Lock window size)" "$root/kalkulyator.C.txt" ||
  record_failure "the menu names are not transliterated in the C locale"
grep -q "Закрепить размер окна (Lock window size)" "$root/kalkulyator.C.UTF-8.txt" ||
  record_failure "the menu names are not in Russian in C.UTF-8"

# --help and --version answer without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY usr/bin/kalkulyator --version) || record_failure "kalkulyator --version failed"
[ "$version" = "kalkulyator 1.0.0.0" ] || record_failure "kalkulyator --version says '$version'"
env -u DISPLAY usr/bin/kalkulyator --help | grep -q "^Usage: kalkulyator" || record_failure "kalkulyator --help"
[ "$(usr/bin/kalkulyator-keys 7+5=)" = 12 ] || record_failure "the installed kalkulyator-keys"

[ "$failed" = 0 ] && echo "install: tree, desktop entry, metainfo, man pages checked"
exit "$failed"
