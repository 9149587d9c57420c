#!/usr/bin/env bats
# SPDX-License-Identifier: MIT
# scripts/ensure-packages' lists (--list: installs nothing) against
# debian/control and debian/tests/control as dpkg's own parser
# (libdpkg-perl) reads them, build profiles and all, and against apt: every
# name a package this release has.

setup_file() {
  repo=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  export repo
}

# The package names of debian/control's FIELD (Build-Depends, of the source;
# Depends, of the window's package) for a build with PROFILE... (none: all),
# or of debian/tests/control's test whose Test-Command ends in FIELD.
control_names() {
  perl -MDpkg::Control -MDpkg::Control::Info -MDpkg::Deps -e '
    my ($repo, $field, @profiles) = @ARGV;
    my $deps;
    if ($field eq "Build-Depends") {
      $deps = Dpkg::Control::Info->new("$repo/debian/control")->get_source->{$field};
    } elsif ($field eq "Depends") {
      $deps = Dpkg::Control::Info->new("$repo/debian/control")->get_pkg_by_name("kalkulyator")->{$field};
    } else {
      open(my $fh, "<", "$repo/debian/tests/control") or die;
      while (1) {
        my $test = Dpkg::Control->new(type => CTRL_TESTS);
        $test->parse($fh, "debian/tests/control") or last;
        $deps = $test->{Depends} if ($test->{"Test-Command"} // "") =~ / \Q$field\E$/;
      }
    }
    defined $deps or die "no $field\n";
    $deps =~ s/\$\{[^}]*\}//g;
    my $parsed = deps_parse($deps, reduce_profiles => 1, build_profiles => \@profiles, build_dep => 1)
      or die "cannot parse $field\n";
    print "$_->{package}\n" for $parsed->get_deps;
  ' "$repo" "$@" | grep -vx -e debhelper-compat -e kalkulyator | sort -u
}

list() { "$repo/scripts/ensure-packages" --list "$@"; }

# Whether every name in $1 is in the list $2 (names, one a line); says
# which are not.
all_in() {
  local missing
  missing=$(comm -23 <(sort -u <<<"$1") <(sort -u <<<"$2"))
  [ -z "$missing" ] || { echo "not listed: $missing"; return 1; }
}

@test "a build without the tests: the build dependencies of the nocheck profile and the window's own" {
  local build
  build=$(list build)
  all_in "$(control_names Build-Depends nocheck)" "$build"
  all_in "$(control_names Depends)" "$build"
  # The tests' own are not there (unless the window needs them too): the
  # check can fail.
  local tests_only
  tests_only=$(comm -23 <(control_names Build-Depends) <(sort -u <(control_names Build-Depends nocheck) <(control_names Depends)))
  [ -n "$tests_only" ]
  [ -z "$(comm -12 <(echo "$tests_only") <(echo "$build"))" ]
}

@test "make check: every build dependency and the end-to-end autopkgtests' packages" {
  local check
  check=$(list check)
  all_in "$(control_names Build-Depends)" "$check"
  all_in "$(control_names x11-end-to-end)" "$check"
  all_in "$(control_names wayland-end-to-end)" "$check"
}

@test "make test: all of make check's, and the Orca autopkgtest's" {
  local test
  test=$(list test)
  all_in "$(list check)" "$test"
  all_in "$(control_names orca)" "$test"
}

@test "every name of every group is a package of this release, or one that a package provides" {
  local names name unknown=""
  names=$(list build check test fuzz bench profile package chroot windows-run windows windows-qt | sort)
  [ "$(wc -l <<<"$names")" -gt 50 ]
  # shellcheck disable=SC2086
  for name in $(apt-cache policy $names | awk '/^[^ ]/ { name = $1 } / Candidate: \(none\)/ { sub(/:$/, "", name); print name }') \
    $(comm -23 <(echo "$names") <(apt-cache policy $names | sed -n 's/^\([^ ]*\):$/\1/p' | sort -u)); do
    apt-cache showpkg "$name" | sed -n '/^Reverse Provides:/,$p' | grep -q '^[a-z0-9]' || unknown="$unknown $name"
  done
  [ -z "$unknown" ] || { echo "no such package here:$unknown"; return 1; }
}

@test "an unknown group is an error, and installs nothing" {
  run "$repo/scripts/ensure-packages" tests
  [ "$status" = 2 ]
  [ "$output" = "ensure-packages: unknown group 'tests'" ]
}
