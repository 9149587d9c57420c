#!/usr/bin/env bats
# SPDX-License-Identifier: MIT
# Needs root: scripts/debian-chroot runs chroot and mounts.
# scripts/debian-chroot refresh, and make test's use of it, on chroots made
# small: copies of the kept minbase of this machine's release (made once, in
# the shared cache), in a chroot cache of each test's own, with apt reaching
# the real archive.

setup_file() {
  repo=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  base=$("$repo/scripts/debian-chroot" base "$release")
  export repo release base
}

setup() {
  export KALKULYATOR_CHROOT_CACHE=$BATS_TEST_TMPDIR/cache
  cache=$KALKULYATOR_CHROOT_CACHE
  mkdir -p "$cache"
}

# A copy of the kept base at $1, under the base's lock (not while a refresh
# upgrades it).
copy_of_base() { flock "$(dirname "$base")/$release.lock" cp -a "$base" "$1"; }
# A chroot kept from before: a copy of the base with a file of its own,
# which one made anew has not.
kept_chroot() {
  copy_of_base "$1"
  echo kept >"$1/kept-from-before"
}

refresh() { run "$repo/scripts/debian-chroot" refresh "$@"; }

@test "a chroot apt brings up to date is kept and said up to date" {
  copy_of_base "$cache/base-$release"
  kept_chroot "$cache/suite-small"
  refresh "$cache/suite-small"
  echo "$output"
  [ "$status" = 0 ]
  [[ "$output" == *"suite-small: up to date with Debian $release"* ]]
  [ -f "$cache/suite-small/kept-from-before" ]
}

# apt-get update fails for a source gone from the archive (no Release file)
# and only warns for an archive it cannot reach: both are a chroot apt
# cannot bring up to date, which is made anew from its base.
@test "a chroot whose apt-get update fails is made anew from its base" {
  copy_of_base "$cache/base-$release"
  for source in "http://deb.debian.org/debian no-such-suite main" "http://127.0.0.1:9/debian $release main"; do
    rm -rf "$cache/suite-small"
    kept_chroot "$cache/suite-small"
    echo "deb $source" >>"$cache/suite-small/etc/apt/sources.list"
    refresh "$cache/suite-small"
    echo "$source: $output"
    [ "$status" = 0 ]
    [[ "$output" != *"up to date"* ]]
    [[ "$output" == *"suite-small: the upgrade failed, making it anew"* ]]
    [[ "$output" == *"suite-small: made anew"* ]]
    [ ! -e "$cache/suite-small/kept-from-before" ]
    ! grep -qF "$source" "$cache/suite-small/etc/apt/sources.list"
  done
}

# A base that apt cannot upgrade, where no new one can be made either (the
# archive unreachable): the refresh fails, saying so, and the old base stays.
@test "a refresh that can neither upgrade nor make a chroot anew fails and keeps it" {
  kept_chroot "$cache/base-$release"
  echo "deb http://127.0.0.1:9/debian $release main" >>"$cache/base-$release/etc/apt/sources.list"
  DEBIAN_MIRROR=http://127.0.0.1:9/debian refresh
  echo "$output"
  [ "$status" != 0 ]
  [[ "$output" == *"base-$release: the upgrade failed, making it anew"* ]]
  [[ "$output" == *"base-$release: could not be made anew either"* ]]
  [ -f "$cache/base-$release/kept-from-before" ]
  [ -f "$cache/base-$release/.kalkulyator-base" ]
}

# make test (scripts/test-stages) as root brings the kept chroots up to
# date first: where that fails, as above, the run fails, and its table says
# so in a row of its own. The stages made small: one that passes.
@test "make test fails, with a row in its table, where the chroots cannot be brought up to date" {
  export BUILD_DIR=$BATS_TEST_TMPDIR/build KALKULYATOR_STAGES=$BATS_TEST_TMPDIR/stages
  export KALKULYATOR_STAGES_MAKEFILE=$BATS_TEST_TMPDIR/Makefile
  echo "plain|a stage that passes|passes" >"$KALKULYATOR_STAGES"
  printf 'passes:\n\ttrue\n' >"$KALKULYATOR_STAGES_MAKEFILE"
  row() { grep -F "| $1 |" <<<"$output"; }
  # The check can fail: an empty cache is brought up to date.
  run "$repo/scripts/test-stages"
  echo "$output"
  [ "$status" = 0 ]
  [[ "$(row "the kept chroots, brought up to date")" == *"| passed |" ]]
  kept_chroot "$cache/base-$release"
  echo "deb http://127.0.0.1:9/debian $release main" >>"$cache/base-$release/etc/apt/sources.list"
  for ci in "" true; do
    DEBIAN_MIRROR=http://127.0.0.1:9/debian CI=$ci run "$repo/scripts/test-stages"
    echo "$output"
    [ "$status" != 0 ]
    [[ "$(row "the kept chroots, brought up to date")" == *"| FAILED (exit status 1: see $BUILD_DIR/test-stages/refresh.log) |" ]]
    [[ "$(row "a stage that passes")" == *"| passed (0 tests) |" ]]
  done
}
