#!/bin/bash
# SPDX-License-Identifier: MIT
# The package's own autopkgtest (debian/tests), run by autopkgtest itself on
# the packages built by debian_package_test.sh: in a fresh chroot of RELEASE
# where autopkgtest installs them with the tests' dependencies (the "null"
# virtualisation: the chroot is the testbed).
# Runs as root (tests/as_root.sh).
# Usage: autopkgtest_test.sh SOURCE_DIR OUT_DIR RELEASE
set -euo pipefail
source_dir=$1
out=$2
release=$3
start=$SECONDS
version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
arch=$(dpkg --print-architecture)
debs=("kalkulyator_${version}_$arch.deb" "kalkulyator-keys_${version}_$arch.deb")
for deb in "${debs[@]}"; do
  [ -s "$out/$deb" ] || { echo "FAIL: no $out/$deb (the debian_package test builds it)"; exit 1; }
done
root=$out/autopkgtest-root
"$source_dir/scripts/debian-chroot" new "$release" "$root"
trap 'rm -rf --one-file-system "$root"' EXIT
in_root() { "$source_dir/scripts/debian-chroot" run "$root" --bind "$out:/build" -- "$@"; }
apt_in_root() { "$source_dir/scripts/debian-chroot" apt "$root" -- "$@" >"$out/autopkgtest-apt.log" 2>&1; }
{ apt_in_root update && apt_in_root install --no-install-recommends autopkgtest; } ||
  { echo "FAIL: installing autopkgtest: $(tail -5 "$out/autopkgtest-apt.log")"; exit 1; }
rm -rf "$out/autopkgtest"
status=0
in_root autopkgtest --no-built-binaries --output-dir /build/autopkgtest \
  "/build/${debs[0]}" "/build/${debs[1]}" "/build/kalkulyator-$version/" -- null >"$out/autopkgtest.log" 2>&1 ||
  status=$?
cat "$out/autopkgtest.log"
summary=$(cat "$out/autopkgtest/summary" 2>/dev/null || true)
echo "autopkgtest $release ($(in_root dpkg-query -W -f '${Version}' autopkgtest)), $((SECONDS - start)) s:"
echo "$summary" | sed 's/^/  /'
# Both tests ran and passed: autopkgtest's status 0 alone would also be
# given for no test at all.
if [ "$status" != 0 ] || ! grep -Eq '^keys +PASS' <<<"$summary" || ! grep -Eq '^window +PASS' <<<"$summary"; then
  echo "FAIL: autopkgtest in $release (status $status)"
  exit 1
fi
