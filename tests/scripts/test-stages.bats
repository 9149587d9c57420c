#!/usr/bin/env bats
# SPDX-License-Identifier: MIT
# scripts/test-stages, as make test runs it, on stages made small: each
# stage a make target that runs ctest on a suite of three tests (one passes,
# one fails, one skips), and its exit status, its table and its count of the
# tests, under CI=true and without. It runs as a user without root, as
# someone's machine would, so the chroots are left alone and a stage that
# needs root is skipped. A refresh of the chroots that fails, which needs
# root, is tests/scripts/debian-chroot.bats'.

setup_file() {
  repo=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  # A folder the user without root reaches (bats' own are its runner's alone).
  work=$(mktemp -d "${TMPDIR:-/tmp}/test-stages-bats.XXXXXX")
  chmod 755 "$work"
  suite=$work/suite
  # The scripts, where that user can read them (a checkout in root's home
  # would not be).
  mkdir -p "$work/repo"
  cp -r "$repo/scripts" "$work/repo/"
  repo=$work/repo
  mkdir -p "$suite"
  cat >"$suite/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(small NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME fails COMMAND false)
add_test(NAME skips COMMAND sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
CMAKE
  cmake -S "$suite" -B "$suite/build" >/dev/null
  # Each stage's target: ctest on some of the three.
  cat >"$suite/Makefile" <<'MAKE'
passes:
	ctest --test-dir $(SUITE)/build -R '^passes$$'
fails:
	ctest --test-dir $(SUITE)/build -R '^(passes|fails)$$'
skips-a-test:
	ctest --test-dir $(SUITE)/build -R '^(passes|skips)$$'
MAKE
  # A user without root has no sudo either: where the one running this has
  # sudo without a password (a package built by such a user), a sudo that
  # refuses comes first on the stages' PATH.
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nexit 1\n' >"$work/bin/sudo"
  chmod 755 "$work/bin/sudo"
  chmod -R a+rX "$work/repo"
  chmod -R a+rwX "$suite"
  export repo work suite
}

teardown_file() { rm -rf "$work"; }

setup() {
  local here=$work/$BATS_TEST_NUMBER
  mkdir -m 777 "$here"
  export SUITE=$suite KALKULYATOR_STAGES=$here/stages KALKULYATOR_STAGES_MAKEFILE=$suite/Makefile
  export BUILD_DIR=$here/build
  # Nothing of the machine's own chroots, whoever runs it.
  export KALKULYATOR_CHROOT_CACHE=$here/cache
  unset CI
}

# The stages, one "name|title|target" an argument.
stages() { printf '%s\n' "$@" >"$KALKULYATOR_STAGES"; }

# scripts/test-stages as a user without root (nobody, where the test runs
# as root); the refresh of the chroots then is skipped, and so is a stage
# that needs root.
stages_run() {
  local as=()
  [ "$(id -u)" != 0 ] || as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  run env PATH="$work/bin:$PATH" "${as[@]}" "$repo/scripts/test-stages" "$@"
  echo "$output"
}

# The table's row of the stage titled $1.
row() { grep -F "| $1 |" <<<"$output"; }

@test "a stage that fails fails the run, and the stages after it run too" {
  stages "failing|a stage that fails|fails" "plain|a stage that passes|passes"
  for ci in "" true; do
    CI=$ci stages_run
    [ "$status" != 0 ]
    [[ "$(row "a stage that fails")" == *"| FAILED: fails |" ]]
    [[ "$(row "a stage that passes")" == *"| passed (1 tests) |" ]]
    [[ "$output" == *"tests: 2 passed, 1 failed, 0 skipped"* ]]
  done
}

@test "stages that pass pass the run; the stages named alone are run" {
  stages "plain|a stage that passes|passes" "failing|a stage that fails|fails"
  CI=true stages_run plain
  [ "$status" = 0 ]
  [[ "$(row "a stage that passes")" == *"| passed (1 tests) |" ]]
  [ -z "$(row "a stage that fails")" ]
  [[ "$output" == *"tests: 1 passed, 0 failed, 0 skipped"* ]]
}

@test "a stage this machine cannot run is skipped, saying why; under CI that fails the run" {
  stages "plain|a stage that passes|passes" "other-release|a stage that needs root|passes"
  stages_run
  [ "$status" = 0 ]
  [[ "$(row "a stage that needs root")" == *"| - | skipped: needs root, for the chroot of Debian 1"[23]" |" ]]
  CI=true stages_run
  [ "$status" != 0 ]
  [[ "$(row "a stage that needs root")" == *"| skipped: needs root, for the chroot of Debian 1"[23]" (FAILS the run under CI) |" ]]
  [[ "$(row "a stage that passes")" == *"| passed (1 tests) |" ]]
}

@test "a test that skips is said in its stage's row; under CI that fails the run" {
  stages "plain|a stage with a test that skips|skips-a-test"
  stages_run
  [ "$status" = 0 ]
  [[ "$(row "a stage with a test that skips")" == *"| passed (1 tests); skipped: skips |" ]]
  [[ "$output" == *"tests: 1 passed, 0 failed, 1 skipped"* ]]
  CI=true stages_run
  [ "$status" != 0 ]
  [[ "$(row "a stage with a test that skips")" == *"| passed (1 tests); skipped: skips (FAILS the run under CI) |" ]]
}

@test "the refresh of the chroots has its row, skipped without root" {
  stages "plain|a stage that passes|passes"
  stages_run
  [ "$status" = 0 ]
  [[ "$(row "the kept chroots, brought up to date")" == *"| - | skipped: needs root or sudo without a password |" ]]
}
