#!/bin/bash
# SPDX-License-Identifier: MIT
# Installs into a temporary root and checks the tree, the desktop files and
# man pages, and the two Debian packages built from the same install rules,
# with lintian.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

DESTDIR="$root/destdir" cmake --install "$build" --prefix /usr >/dev/null
cd "$root/destdir"
id=org.kalkulyator.Kalkulyator
expected=(
  usr/bin/kalkulyator
  usr/bin/kalkulyator-keys
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/kalkulyator.1.gz
  usr/share/man/man1/kalkulyator-keys.1.gz
  usr/share/doc/kalkulyator/copyright
  usr/share/doc/kalkulyator/changelog.gz
  usr/share/doc/kalkulyator-keys/copyright
  usr/share/doc/kalkulyator-keys/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
  png_size=$(file -b "usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -o '[0-9]* x [0-9]*' || true)
  [ "$png_size" = "$size x $size" ] || fail "the ${size}x${size} icon is $png_size"
done
for path in "${expected[@]}"; do
  [ -e "$path" ] || fail "not installed: $path"
done
[ -x usr/bin/kalkulyator ] || fail "kalkulyator is not executable"

desktop-file-validate "usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
grep -q "^StartupWMClass=kalkulyator$" "usr/share/applications/$id.desktop" || fail "StartupWMClass"
metainfo=usr/share/metainfo/$id.metainfo.xml
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo does not give the MIT licence"
grep -Eqi "exact|точный" "$metainfo" && fail "the metainfo calls the calculator exact"
# The man pages format without a warning where the terminal has Cyrillic and
# where it has not (the Russian names are then transliterated).
for page in kalkulyator kalkulyator-keys; do
  for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "usr/share/man/man1/$page.1.gz" 2>&1 >"$root/$page.$locale.txt") ||
      fail "man $page does not format under LC_ALL=$locale"
    [ -z "$warnings" ] || fail "man $page under LC_ALL=$locale warns: $warnings"
  done
done
grep -q "Zakrepit' razmer okna (Lock window size)" "$root/kalkulyator.C.txt" ||
  fail "the menu names are not transliterated in the C locale"
grep -q "Закрепить размер окна (Lock window size)" "$root/kalkulyator.C.UTF-8.txt" ||
  fail "the menu names are not in Russian in C.UTF-8"

# --help and --version answer without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY usr/bin/kalkulyator --version) || fail "kalkulyator --version failed"
[ "$version" = "kalkulyator 1.0.0.0" ] || fail "kalkulyator --version says '$version'"
env -u DISPLAY usr/bin/kalkulyator --help | grep -q "^Usage: kalkulyator" || fail "kalkulyator --help"
[ "$(usr/bin/kalkulyator-keys 7+5=)" = 12 ] || fail "the installed kalkulyator-keys"

# The Debian packages hold the same tree between them, with computed
# dependencies: the window's package brings the GUI stack and its font, the
# tool's only QtCore.
(cd "$build" && cpack -G DEB -B "$root/package" >"$root/cpack.log" 2>&1) || fail "cpack: $(cat "$root/cpack.log")"
window_deb=$(ls "$root"/package/kalkulyator_1.0.0.0_*.deb)
keys_deb=$(ls "$root"/package/kalkulyator-keys_1.0.0.0_*.deb)
contents=$(dpkg-deb -c "$window_deb" && dpkg-deb -c "$keys_deb")
for path in "${expected[@]}"; do
  grep -q " \./$path\$" <<<"$contents" || fail "not in a package: $path"
done
dpkg-deb -c "$keys_deb" | grep -q "usr/bin/kalkulyator\$" && fail "kalkulyator-keys holds the window"
depends=$(dpkg-deb -f "$window_deb" Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 fonts-dejavu-core; do
  grep -q "\b$package\b" <<<"$depends" || fail "kalkulyator does not depend on $package: $depends"
done
duplicates=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort | uniq -d)
[ -z "$duplicates" ] || fail "kalkulyator depends twice on: $duplicates"
[ "$(dpkg-deb -f "$window_deb" Recommends)" = qt6-wayland ] || fail "kalkulyator does not recommend qt6-wayland"
keys_depends=$(dpkg-deb -f "$keys_deb" Depends)
grep -q "libqt6core6" <<<"$keys_depends" || fail "kalkulyator-keys does not depend on libqt6core6"
grep -Eq "libqt6(gui|widgets)|fonts-" <<<"$keys_depends" && fail "kalkulyator-keys depends on the GUI: $keys_depends"
for deb in "$window_deb" "$keys_deb"; do
  [ "$(dpkg-deb -f "$deb" Version)" = 1.0.0.0 ] || fail "$(basename "$deb"): version"
  description=$(dpkg-deb -f "$deb" Description)
  grep -q "^ *;" <<<"$description" && fail "$(basename "$deb"): a description line starts with ';'"
  grep -Eqi "exact|точный" <<<"$description" && fail "$(basename "$deb"): the description claims exactness"
done

# lintian finds nothing, at every level up to pedantic. The one exception is
# a build whose maintainer was left at the local default address: then the
# tags for that address, and only those, remain.
# The tags are judged here, so lintian's status tells only whether it ran:
# a missing or broken lintian fails the test rather than finding nothing.
maintainer=$(dpkg-deb -f "$window_deb" Maintainer)
lintian_status=0
lintian --fail-on none --display-info --pedantic "$window_deb" "$keys_deb" >"$root/lintian.txt" \
  2>"$root/lintian.err" || lintian_status=$?
if [ "$lintian_status" != 0 ]; then
  fail "lintian did not run (status $lintian_status; Debian package lintian): $(head -5 "$root/lintian.err")"
else
  allowed='^$'
  if [[ $maintainer == *"<kalkulyator@localhost>" ]]; then
    allowed=': bogus-mail-host(-in-debian-changelog)? (Maintainer )?kalkulyator@localhost( |$)'
    # The tag this address must raise: proof that lintian read the packages.
    grep -Eq ": bogus-mail-host (Maintainer )?kalkulyator@localhost" "$root/lintian.txt" ||
      fail "lintian did not flag the default maintainer address: did it check the packages?"
  fi
  remaining=$(grep -Ev "$allowed" "$root/lintian.txt" || true)
  [ -z "$remaining" ] || fail "lintian:"$'\n'"$remaining"
  echo "lintian on the packages (maintainer $maintainer):"
  sed 's/^/  /' "$root/lintian.txt"
fi

[ "$failed" = 0 ] && echo "install: tree, desktop entry, metainfo, man pages, both packages and lintian checked"
exit "$failed"
