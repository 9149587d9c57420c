#!/usr/bin/env bats
# SPDX-License-Identifier: MIT
# tests/lib/contrast.sh, the screenshots' measures, on small pictures made
# here with ImageMagick and the text_contrast tool of the build
# (KALKULYATOR_BUILD, default build/): that each fails where it should.

setup() {
  repo=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  build=${KALKULYATOR_BUILD:-$repo/build}
  [ -x "$build/tests/text_contrast" ] || skip "no $build/tests/text_contrast (build the tests first)"
  command -v convert >/dev/null || skip "no ImageMagick"
  dir=$BATS_TEST_TMPDIR
  # Black and white halves; and all black.
  convert -size 2x1 xc:black -size 2x1 xc:white +append "$dir/halves.png"
  convert -size 4x1 xc:black "$dir/black.png"
}

# Runs $1 in a shell with the helper loaded; the screenshot is a copy of
# the pictures named in $dir/shots, one a call.
helper() {
  bash -c '
    source "$1/tests/lib/fail.sh"
    source "$1/tests/lib/contrast.sh"
    text_contrast=$2/tests/text_contrast
    dir=$3
    shot=$dir/shot.png
    screenshot() { cp "$dir/$(head -1 "$dir/shots")" "$shot" && sed -i 1d "$dir/shots"; }
    eval "$4"' helper "$repo" "$build" "$dir" "$1"
}

@test "measure_contrast fails when the tool does" {
  run helper 'measure_contrast "$shot" 0 0 4 1'  # no such picture
  [ "$status" -ne 0 ]
  [[ "$output" == *"FAIL: text_contrast"* ]]
  run helper 'measure_contrast "$dir/halves.png" 0 0 4 1; echo "$text $background $ratio"'
  [ "$status" -eq 0 ]
  [[ "$output" == *" 21"* ]]
}

@test "changed_from and still tell a changed picture from the same one" {
  printf '%s\n' black.png black.png >"$dir/shots"
  run helper 'changed_from "$(area_digest "$dir/black.png" 0 0 4 1)" 0 0 4 1'
  [ "$status" -ne 0 ]
  run helper 'changed_from "$(area_digest "$dir/halves.png" 0 0 4 1)" 0 0 4 1'
  [ "$status" -eq 0 ]
  printf '%s\n' black.png black.png black.png halves.png >"$dir/shots"
  run helper 'still'
  [ "$status" -eq 0 ]
  run helper 'still'
  [ "$status" -ne 0 ]
}

@test "edge_contrasts finds each change along a line, and only those" {
  run helper 'edge_contrasts "$dir/halves.png" 0 0 4 row; echo "${#edges[@]} $least_edge ${edges[*]}"'
  [ "$status" -eq 0 ]
  [ "$output" = "1 21 2,0 #000000 #FFFFFF 21.00:1" ]
  run helper 'edge_contrasts "$dir/black.png" 0 0 4 row; echo "${#edges[@]} $least_edge"'
  [ "$output" = "0 21" ]
}
