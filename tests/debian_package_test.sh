#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian source package, built as a distribution builds it: in a fresh
# chroot of RELEASE with only the build dependencies debian/control names
# (scripts/debian-package --in), then lintian (the release's own, in that
# chroot) on the source package and both binary packages, and the packages'
# contents and computed dependencies. Leaves the results in OUT_DIR for the
# autopkgtest and piuparts tests, with a minbase of RELEASE for them to test
# in (scripts/debian-tarball).
# Runs as root (tests/as_root.sh).
# Usage: debian_package_test.sh SOURCE_DIR OUT_DIR RELEASE
set -euo pipefail
# shellcheck source=tests/lib/desktop_files.sh
source "$(dirname "$0")/lib/desktop_files.sh"
# shellcheck source=tests/lib/package_build.sh
source "$(dirname "$0")/lib/package_build.sh"
source_dir=$1
out=$2
release=$3
# shellcheck source=tests/lib/fail.sh
source "$(dirname "$0")/lib/fail.sh"
start=$SECONDS
rm -rf --one-file-system "$out"
"$source_dir/scripts/debian-package" --in "$release" "$out"
echo "built in $((SECONDS - start)) s"
version=$("$source_dir/scripts/debian-package" --version "$release")
arch=$(dpkg --print-architecture)
root=$out/build-root
in_root() { "$source_dir/scripts/debian-chroot" run "$root" --bind "$out:/build" -- "$@"; }
apt_in_root() { "$source_dir/scripts/debian-chroot" apt "$root" --bind "$out:/build" -- "$@" >"$out/apt.log" 2>&1; }

for file in "kalkulyator_$version.dsc" "kalkulyator_$version.tar.xz" "kalkulyator_${version}_$arch.changes" \
  "kalkulyator_${version}_$arch.deb" "kalkulyator-keys_${version}_$arch.deb"; do
  [ -s "$out/$file" ] || record_failure "not built: $file"
done
window_deb=$out/kalkulyator_${version}_$arch.deb
keys_deb=$out/kalkulyator-keys_${version}_$arch.deb
[ "$failed" = 0 ] || exit 1

# The build as dh made it: the build-time tests ran, and Debian's flags (for
# the hardening debian/rules asks for, in the tree where it built) came once.
maint_options=$(sed -n 's/^export DEB_BUILD_MAINT_OPTIONS = //p' "$source_dir/debian/rules")
buildflags() {
  in_root sh -c "cd /build/kalkulyator-$version && DEB_BUILD_MAINT_OPTIONS='$maint_options' dpkg-buildflags --get $1"
}
check_package_build_log "$out/build.log" "$(buildflags CPPFLAGS) $(buildflags CXXFLAGS)" "$(buildflags LDFLAGS)"
echo "build-time tests: $(grep -E '^[0-9]+% tests passed' "$out/build.log" | tail -1)"

# What each package holds, and what it depends on for this release.
id=$desktop_id
window_files=(
  usr/bin/kalkulyator
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/kalkulyator.1.gz
  usr/share/doc/kalkulyator/copyright
  usr/share/doc/kalkulyator/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  window_files+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
keys_files=(
  usr/bin/kalkulyator-keys
  usr/share/man/man1/kalkulyator-keys.1.gz
  usr/share/doc/kalkulyator-keys/copyright
  usr/share/doc/kalkulyator-keys/changelog.gz
)
window_contents=$(dpkg-deb -c "$window_deb")
keys_contents=$(dpkg-deb -c "$keys_deb")
for path in "${window_files[@]}"; do
  grep -q " \./$path\$" <<<"$window_contents" || record_failure "not in kalkulyator: $path"
done
for path in "${keys_files[@]}"; do
  grep -q " \./$path\$" <<<"$keys_contents" || record_failure "not in kalkulyator-keys: $path"
done
grep -q "usr/bin/kalkulyator\$" <<<"$keys_contents" && record_failure "kalkulyator-keys holds the window"
# Read whole before grep: grep -q leaving early would break tar's pipe.
keys_copyright=$(dpkg-deb --fsys-tarfile "$keys_deb" | tar -xOf - ./usr/share/doc/kalkulyator-keys/copyright)
grep -q '^License: Expat$' <<<"$keys_copyright" ||
  record_failure "kalkulyator-keys: the copyright file does not give the MIT (Expat) licence"

# The Qt 6 libraries were renamed for the 64-bit time_t transition in
# Debian 13: libqt6core6 became libqt6core6t64.
# Debian 13 also renamed the virtual package for Qt's private interfaces,
# which the window uses (qt6-base-abi became qt6-base-private-abi).
case "$release" in
  bookworm) qtcore=libqt6core6 qt_abi=qt6-base-abi ;;
  *) qtcore=libqt6core6t64 qt_abi=qt6-base-private-abi ;;
esac
depends=$(dpkg-deb -f "$window_deb" Depends)
echo "kalkulyator Depends: $depends"
for package in libc6 "$qtcore" 'libqt6gui6(t64)?' 'libqt6widgets6(t64)?' libstdc\\+\\+6 fonts-dejavu-core \
  "$qt_abi \\(= [0-9.]+\\)"; do
  grep -Eq "(^|, )$package( |,|\$)" <<<"$depends" || record_failure "kalkulyator does not depend on $package: $depends"
done
duplicates=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | sort | uniq -d)
[ -z "$duplicates" ] || record_failure "kalkulyator depends twice on: $duplicates"
[ "$(dpkg-deb -f "$window_deb" Recommends)" = qt6-wayland ] || record_failure "kalkulyator does not recommend qt6-wayland"
# The tool runs the same whatever the architecture of the script calling it.
[ "$(dpkg-deb -f "$keys_deb" Multi-Arch)" = foreign ] || record_failure "kalkulyator-keys is not Multi-Arch: foreign"
keys_depends=$(dpkg-deb -f "$keys_deb" Depends)
echo "kalkulyator-keys Depends: $keys_depends"
grep -Eq "(^|, )$qtcore( |,|\$)" <<<"$keys_depends" || record_failure "kalkulyator-keys does not depend on $qtcore"
grep -Eq "libqt6(gui|widgets)|fonts-|-abi" <<<"$keys_depends" && record_failure "kalkulyator-keys depends on the GUI: $keys_depends"
for deb in "$window_deb" "$keys_deb"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || record_failure "$(basename "$deb"): version"
  description=$(dpkg-deb -f "$deb" Description)
  grep -q "^ *;" <<<"$description" && record_failure "$(basename "$deb"): a description line starts with ';'"
  grep -Eqi "exact|точный" <<<"$description" && record_failure "$(basename "$deb"): the description claims exactness"
done

# lintian of the release, on the source package and both binaries (the
# .changes names them all): no error and no warning. Informational and
# pedantic tags are listed, not judged. The one exception is the
# maintainer's local address, which stays until the package has a real
# maintainer: its tags, and only those, remain.
# The tags are judged here, so lintian's status tells only whether it ran.
apt_in_root install --no-install-recommends lintian appstream appstream-compose librsvg2-common desktop-file-utils ||
  record_failure "installing lintian and appstream: $(tail -5 "$out/apt.log")"
lintian_status=0
in_root runuser -u builder -- lintian --fail-on none --display-info --pedantic \
  "/build/kalkulyator_${version}_$arch.changes" >"$out/lintian.txt" 2>"$out/lintian.err" || lintian_status=$?
if [ "$lintian_status" != 0 ]; then
  record_failure "lintian did not run (status $lintian_status): $(head -5 "$out/lintian.err")"
else
  lintian_version=$(in_root lintian --version)
  maintainer=$(dpkg-deb -f "$window_deb" Maintainer)
  allowed='^$'
  if [[ $maintainer == *"<kalkulyator@localhost>" ]]; then
    allowed=': bogus-mail-host(-in-debian-changelog)? (Maintainer |Changed-By )?kalkulyator@localhost( |$)'
    # The tag this address must raise: proof that lintian read the packages.
    grep -Eq "^E: kalkulyator source: bogus-mail-host (Maintainer )?kalkulyator@localhost" "$out/lintian.txt" ||
      record_failure "lintian did not flag the local maintainer address: did it check the source package?"
  fi
  # AppStream 1.0 warns that the metainfo names no homepage (the project has
  # none), and lintian reports any warning of it as this one tag: the
  # metainfo is validated below, where nothing else may be reported.
  allowed="$allowed|^W: kalkulyator: appstream-metadata-validation-failed "
  # Debian 12's lintian knows the Debian Policy only up to 4.6.2; the
  # Standards-Version is Debian 13's, which it cannot check.
  standards=$(sed -n 's/^Standards-Version: //p' "$source_dir/debian/control")
  if [ "$release" = bookworm ]; then
    allowed="$allowed|^W: kalkulyator source: newer-standards-version ${standards//./\\.} \\(current is 4\\.6\\.2\\)$"
  fi
  errors=$(grep -E '^[EW]: ' "$out/lintian.txt" | grep -Ev "$allowed" || true)
  [ -z "$errors" ] || record_failure "lintian:"$'\n'"$errors"
  echo "$lintian_version on the source and binary packages (maintainer $maintainer):"
  sed 's/^/  /' "$out/lintian.txt"
fi

# The metainfo and the desktop entry, as this release's tools read them in
# the window's package: the tree it installs.
rm -rf "$out/unpacked"
dpkg-deb -x "$window_deb" "$out/unpacked"
validation=$(in_root appstreamcli validate-tree --no-net /build/unpacked 2>&1 || true)
echo "validate-tree:"
echo "$validation" | sed 's/^/  /'
expect_appstream_valid "$validation" "the package's tree in $release"
expect_launchable_installed "$out/unpacked" "$id"
check_desktop_files "$out/unpacked" /build/unpacked in_root

# The testbed of the autopkgtest and piuparts tests, which Debian testing's
# stage does not run.
if [ "$release" != forky ]; then
  "$source_dir/scripts/debian-tarball" "$release" "$out/minbase.tar.gz" || fail "no minbase of $release"
fi

echo "debian_package $release: $((SECONDS - start)) s"
[ "$failed" = 0 ] && echo "debian_package $release: built in a clean chroot, contents, dependencies and lintian checked"
exit "$failed"
