#!/bin/bash
# Installs into a temporary root and checks the tree, the desktop files and
# the Debian package built from the same install rules.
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
  usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$id.svg
  usr/share/man/man1/kalkulyator.1
  usr/share/man/man1/kalkulyator-keys.1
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
man -l usr/share/man/man1/kalkulyator-keys.1 >/dev/null 2>&1 || fail "the man page does not format"

# --help and --version answer without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY usr/bin/kalkulyator --version) || fail "kalkulyator --version failed"
[ "$version" = "kalkulyator 1.0.0.0" ] || fail "kalkulyator --version says '$version'"
env -u DISPLAY usr/bin/kalkulyator --help | grep -q "^Usage: kalkulyator" || fail "kalkulyator --help"
[ "$(usr/bin/kalkulyator-keys 7+5=)" = 12 ] || fail "the installed kalkulyator-keys"

# The Debian package holds the same tree and computed dependencies.
(cd "$build" && cpack -G DEB -B "$root/package" >/dev/null) || fail "cpack"
deb=$(ls "$root"/package/kalkulyator_1.0.0.0_*.deb)
contents=$(dpkg-deb -c "$deb")
for path in "${expected[@]}"; do
  grep -q " \./$path\$" <<<"$contents" || fail "not in the package: $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
  grep -q "\b$package\b" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = 1.0.0.0 ] || fail "package version"

[ "$failed" = 0 ] && echo "install: tree, desktop entry, metainfo, man pages and package checked"
exit "$failed"
