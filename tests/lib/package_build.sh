# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What a Debian package build's log must show: the build-time tests run and
# passed, and every compiler and linker command with Debian's build flags,
# each once (dh gives them; the project's own builds' copy must stay out).
# A failure goes to the caller's fail.

# check_package_build_log LOG COMPILE_FLAGS LINK_FLAGS: COMPILE_FLAGS are
# dpkg-buildflags' CPPFLAGS and CXXFLAGS, LINK_FLAGS its LDFLAGS, as the
# build got them.
check_package_build_log() {
  local log=$1 compile_flags=$2 link_flags=$3 summary name problems
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1 || true)
  grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' <<<"$summary" ||
    fail "the build-time tests did not run and pass: ${summary:-no ctest summary in the build log}"
  for name in ToolPrints window_keys window_drawing_at_2 command_line; do
    grep -Eq "Test +#[0-9]+: [^ ]*$name[^ ]* \.+ +Passed" "$log" || fail "the build-time tests did not run $name"
  done
  # (moc's run of the compiler for its predefined macros is no build command)
  # debhelper 14 (Debian testing) names the compiler by its target, as
  # x86_64-linux-gnu-g++; debhelper 13 leaves CMake's c++.
  problems=$(grep -E '^(cd [^ ]+ && )?/usr/bin/([a-z0-9_]+-linux-gnu-g|c)\+\+ ' "$log" | grep -v ' -dM -E ' |
    awk -v compile="$compile_flags" -v link="$link_flags" '
      function once(list, kind,    want, n, i) {
        n = split(list, want, " ")
        for (i = 1; i <= n; i++)
          if (count[want[i]] != 1) print kind " flag " want[i] " " (count[want[i]] + 0) " times in: " $0
      }
      {
        commands++
        split("", count)
        for (i = 1; i <= NF; i++) count[$i]++
        once(compile, "compile")
        if ($0 !~ / -c /) once(link, "link")
      }
      END { if (!commands) print "no compiler command in the build log" }' | head -5)
  [ -z "$problems" ] || fail "Debian's build flags, not once each:"$'\n'"$problems"
}
