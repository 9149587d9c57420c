#!/bin/bash
# SPDX-License-Identifier: MIT
# Installing, purging and upgrading the packages, by piuparts, in a fresh
# minbase (the tarball debian_package_test.sh made): it fails on a failed
# install or purge, on a file a purge leaves behind or one the packages
# change that is not theirs, and on a process left running. Its scripts
# (tests/piuparts) run what is installed.
#   piuparts_test.sh SOURCE_DIR OUT_DIR RELEASE
#       In RELEASE: kalkulyator-keys alone, then both packages, without and
#       with recommends.
#   piuparts_test.sh SOURCE_DIR OUT_DIR --upgrade FROM_OUT TO_OUT
#       A user's upgrade: both packages of Debian 12 (FROM_OUT) installed,
#       the system upgraded to Debian 13 with its packages (TO_OUT) in its
#       sources, then purged.
# Runs as root (tests/as_root.sh).
set -euo pipefail
source_dir=$1
out=$2
shift 2
start=$SECONDS
arch=$(dpkg --print-architecture)
command -v piuparts >/dev/null || { echo "FAIL: no piuparts (scripts/ensure-packages chroot)"; exit 1; }
echo "piuparts $(dpkg-query -W -f '${Version}' piuparts)"

# The packages built for release $1 in $2.
debs_of() {
  local version
  version=$("$source_dir/scripts/debian-package" --version "$1")
  echo "$2/kalkulyator-keys_${version}_$arch.deb" "$2/kalkulyator_${version}_$arch.deb"
}
# piuparts NAME ARGUMENT...: one run, its log in OUT_DIR/piuparts/NAME.log.
run() {
  local name=$1 status=0
  shift
  mkdir -p "$out/piuparts/tmp"
  # debconf's own temporary folder, which it makes on its first run.
  piuparts --skip-minimize --ignore=/var/cache/debconf/tmp.ci/ --scriptsdir "$source_dir/tests/piuparts" --tmpdir "$out/piuparts/tmp" \
    --log-file "$out/piuparts/$name.log" "$@" >/dev/null 2>&1 || status=$?
  if [ "$status" != 0 ]; then
    grep -E -A12 'FAIL|ERROR' "$out/piuparts/$name.log" | head -60
    echo "FAIL: piuparts $name (status $status; its log: $out/piuparts/$name.log)"
    failed=1
    return
  fi
  echo "piuparts $name: $(grep -Eo 'PASS: .*' "$out/piuparts/$name.log" | tail -1) ($((SECONDS - start)) s)"
}
failed=0
rm -rf "$out/piuparts"

if [ "$1" = --upgrade ]; then
  from=$2 to=$3
  # Each release's packages as a repository of their own: piuparts installs
  # the first by name from Debian 12, and takes the second as the upgrade's
  # target.
  for dir in "$from" "$to"; do
    release=bookworm
    [ "$dir" = "$from" ] || release=trixie
    repo=$out/piuparts/repo-$release
    mkdir -p "$repo"
    # shellcheck disable=SC2046
    cp $(debs_of "$release" "$dir") "$repo/"
    (cd "$repo" && apt-ftparchive packages . >Packages && apt-ftparchive release . >Release)
  done
  [ -s "$from/minbase.tar.gz" ] || { echo "FAIL: no $from/minbase.tar.gz (the debian_package test makes it)"; exit 1; }
  run upgrade-bookworm-trixie --distribution bookworm --distribution trixie --basetgz "$from/minbase.tar.gz" \
    --bindmount "$out/piuparts/repo-bookworm" --extra-repo "deb [ trusted=yes ] file://$out/piuparts/repo-bookworm ./" \
    --distupgrade-to-testdebs-from "$out/piuparts/repo-trixie" --apt kalkulyator kalkulyator-keys
  grep -q '~deb13: the window starts' "$out/piuparts/upgrade-bookworm-trixie.log" ||
    { echo "FAIL: the upgrade's check did not run"; failed=1; }
else
  release=$1
  [ -s "$out/minbase.tar.gz" ] || { echo "FAIL: no $out/minbase.tar.gz (the debian_package test makes it)"; exit 1; }
  read -r keys_deb window_deb <<<"$(debs_of "$release" "$out")"
  common=(--distribution "$release" --basetgz "$out/minbase.tar.gz" --keep-sources-list)
  # The tool alone: it must bring what it needs (and no GUI: its autopkgtest).
  run keys "${common[@]}" "$keys_deb"
  run both "${common[@]}" "$keys_deb" "$window_deb"
  # The recommends bring systemd, whose systemd-sysv apt will not take away
  # again (it is protected from Debian 13 on): that round starts where a
  # desktop does, with systemd already there.
  "$source_dir/scripts/debian-tarball" "$release" "$out/piuparts/systemd.tar.gz" systemd-sysv
  common=(--distribution "$release" --basetgz "$out/piuparts/systemd.tar.gz" --keep-sources-list)
  run both-recommends "${common[@]}" --install-recommends "$keys_deb" "$window_deb"
fi
echo "piuparts: $((SECONDS - start)) s"
exit "$failed"
