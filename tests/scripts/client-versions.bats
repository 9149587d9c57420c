#!/usr/bin/env bats
# SPDX-License-Identifier: MIT
# Needs root: the other release's line is read in a chroot of it.
# scripts/client-versions, the line of versions each suite starts with: on
# this machine (some clients installed, some only apt's candidates) and in a
# copy of each release's kept minbase (none installed), one line a release,
# each client once with one version.

setup_file() {
  repo=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  # The clients the line names, in their order: the script's own table.
  names=$(sed -n "/^clients='/,/'\$/{s/^clients='//;s/:.*//;p}" "$repo/scripts/client-versions" | paste -sd ' ')
  export repo names
}

# The line in $output is one line, of the release $1 (its debian_version
# and codename) and of the clients $2 (names, in order), each with one
# version: installed, apt's candidate, or "-".
one_line_of() {
  local release=$1 entry entries=() got=()
  [ "${#lines[@]}" = 1 ]
  [[ "$output" == "Debian "*" ($release): "* ]]
  IFS=, read -ra entries <<<"${output#*: }"
  for entry in "${entries[@]}"; do
    entry=${entry# }
    [[ "$entry" =~ ^[A-Za-z0-9-]+\ ([^\ ,\(\)]+(\ \(apt\'s\ candidate\))?|-)$ ]] || { echo "bad entry: '$entry'"; return 1; }
    got+=("${entry%% *}")
  done
  [ "${got[*]}" = "$2" ]
}

@test "this machine's versions: one line, each client once, installed ones as dpkg has them" {
  run "$repo/scripts/client-versions"
  echo "$output"
  [ "$status" = 0 ]
  one_line_of "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$names"
  # An installed client shows the version installed, and no candidate.
  local qt
  qt=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}\n' libqt6core6t64 libqt6core6 2>/dev/null | awk '/^ii/ { print $2; exit }')
  [ -n "$qt" ]
  [[ "$output" == *": Qt $qt, "* ]]
}

@test "the clients named alone, in the table's order" {
  run "$repo/scripts/client-versions" Wine Qt
  echo "$output"
  [ "$status" = 0 ]
  one_line_of "$(. /etc/os-release && echo "$VERSION_CODENAME")" "Qt Wine"
}

@test "each release's versions: one line a release, in a copy of its minbase" {
  local release base root
  for release in bookworm trixie; do
    base=$("$repo/scripts/debian-chroot" base "$release")
    root=$BATS_TEST_TMPDIR/cache/$release
    mkdir -p "$BATS_TEST_TMPDIR/cache"
    flock "$(dirname "$base")/$release.lock" cp -a "$base" "$root"
    KALKULYATOR_CHROOT_CACHE=$BATS_TEST_TMPDIR/cache \
      run "$repo/scripts/debian-chroot" run "$root" --bind "$repo" -- "$repo/scripts/client-versions"
    echo "$output"
    [ "$status" = 0 ]
    one_line_of "$release" "$names"
    [[ "$output" == *"Qt "*"(apt's candidate), weston"* ]]
  done
}
