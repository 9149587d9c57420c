#!/bin/bash
# SPDX-License-Identifier: MIT
# The package's own autopkgtests (debian/tests): keys, the end-to-end suites
# on X11 and Wayland, Orca and the fonts, on the installed packages built by
# debian_package_test.sh, run by autopkgtest itself on its unshare backend:
# each test in a fresh minbase of RELEASE (the tarball debian_package_test.sh
# made), with only the packages that test depends on, as an ordinary user.
# autopkgtest-virt-unshare maps root's subordinate ids (/etc/subuid): where
# root has none, a range is added for it.
# Runs as root (tests/as_root.sh).
# Usage: autopkgtest_test.sh SOURCE_DIR OUT_DIR RELEASE
set -euo pipefail
source_dir=$1
out=$2
release=$3
start=$SECONDS
version=$("$source_dir/scripts/debian-package" --version "$release")
arch=$(dpkg --print-architecture)
debs=("$out/kalkulyator_${version}_$arch.deb" "$out/kalkulyator-keys_${version}_$arch.deb")
for deb in "${debs[@]}" "$out/minbase.tar.gz"; do
  [ -s "$deb" ] || { echo "FAIL: no $deb (the debian_package test makes it)"; exit 1; }
done
command -v autopkgtest-virt-unshare >/dev/null || { echo "FAIL: no autopkgtest (scripts/ensure-packages chroot)"; exit 1; }
for ids in subuid subgid; do
  grep -q '^root:' "/etc/$ids" 2>/dev/null || usermod --add-"${ids}s" 1000000-1065535 root
done
# Where no user namespace can be made (in a chroot, which the kernel
# refuses one), autopkgtest-virt-unshare 5.49 waits for ever for the
# testbed it could not start: say so at once instead.
unshare --map-auto --map-root-user true 2>"$out/unshare.err" ||
  { echo "FAIL: no user namespace here for autopkgtest-virt-unshare: $(cat "$out/unshare.err")"; exit 1; }
rm -rf "$out/autopkgtest" "$out/autopkgtest-unpack"
status=0
autopkgtest --apt-upgrade --no-built-binaries --output-dir "$out/autopkgtest" "${debs[@]}" "$out/kalkulyator-$version/" \
  -- unshare --release "$release" --tarball "$out/minbase.tar.gz" >"$out/autopkgtest.log" 2>&1 || status=$?
summary=$(cat "$out/autopkgtest/summary" 2>/dev/null || true)
echo "autopkgtest $(dpkg-query -W -f '${Version}' autopkgtest) (unshare) in $release, $((SECONDS - start)) s:"
echo "$summary" | sed 's/^/  /'
# Every test ran and passed: autopkgtest's status 0 alone would also be
# given for no test at all.
failed=0
for test in keys x11-end-to-end wayland-end-to-end orca fonts; do
  grep -Eq "^$test +PASS" <<<"$summary" || { echo "FAIL: autopkgtest $test did not pass"; failed=1; }
done
if [ "$status" != 0 ] || [ "$failed" != 0 ]; then
  grep -E -B2 -A30 'FAIL|^[a-z0-9-]+ +(FAIL|SKIP)' "$out/autopkgtest.log" | tail -80
  echo "FAIL: autopkgtest in $release (status $status; its log: $out/autopkgtest.log)"
  exit 1
fi
