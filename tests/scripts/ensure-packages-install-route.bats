#!/usr/bin/env bats
# SPDX-License-Identifier: MIT
# What scripts/ensure-packages installs for README's route: what make
# package needs, as dpkg-checkbuilddeps itself judges it; dpkg-buildflags
# with every build; each missing package named once.

setup() {
  repo=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
  work=$(mktemp -d)
}

teardown() {
  rm -rf "$work"
}

# A dpkg database holding only those of this machine's installed packages
# that are, or provide, one of the names on standard input.
status_of_only() {
  mkdir -p "$work/admin"
  : >"$work/admin/available"
  awk 'NR == FNR { wanted[$1] = 1; next }
       /^$/ { if (keep) print stanza "\n"; stanza = ""; keep = 0; next }
       { stanza = stanza (stanza == "" ? "" : "\n") $0 }
       /^Package: / && ($2 in wanted) { keep = 1 }
       /^Provides: / { n = split(substr($0, 11), p, /, */); for (i = 1; i <= n; i++) { split(p[i], w, " "); if (w[1] in wanted) keep = 1 } }
       END { if (keep) print stanza "\n" }' - /var/lib/dpkg/status >"$work/admin/status"
}

@test "make package's group is all that dpkg-buildpackage checks for" {
  names=$("$repo/scripts/ensure-packages" --list package)
  for name in $names; do
    dpkg-query -W -f '${db:Status-Status}\n' "$name" 2>/dev/null | grep -qx installed ||
      dpkg-query -W -f '${db:Status-Status} ${Provides}\n' 2>/dev/null | grep -q "^installed .*\b$name\b" ||
      skip "not installed here: $name"
  done
  printf '%s\n' "$names" | status_of_only
  run dpkg-checkbuilddeps --admindir="$work/admin" "$repo/debian/control"
  [ "$status" -eq 0 ] || { echo "$output"; false; }
  # Proof that the check sees a name missing.
  printf '%s\n' "$names" | grep -vx build-essential | status_of_only
  run dpkg-checkbuilddeps --admindir="$work/admin" "$repo/debian/control"
  [ "$status" -ne 0 ]
  [[ "$output" == *build-essential* ]]
}

@test "every build's group has dpkg-buildflags, for Debian's flags from the first build" {
  holder=$(dpkg-query -S /usr/bin/dpkg-buildflags | cut -d: -f1)
  [ "$holder" = dpkg-dev ]
  for group in build check test package bench profile; do
    "$repo/scripts/ensure-packages" --list "$group" | grep -qx "$holder" || { echo "not in $group: $holder"; false; }
  done
}

@test "missing packages are named once, and apt is asked for each once" {
  mkdir -p "$work/bin"
  # Nothing installed, and an apt that only says what it would do.
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/dpkg-query"
  cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$APT_CALLS"
case " $* " in
  *" install "*)
    echo "0 upgraded, 3 newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 1234 kB of archives."
    echo "After this operation, 5678 kB of additional disk space will be used." ;;
esac
STUB
  printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
  chmod +x "$work/bin/"*
  APT_CALLS=$work/apt-calls PATH="$work/bin:$PATH" run "$repo/scripts/ensure-packages" check test package windows
  [ "$status" -eq 0 ] || { echo "$output"; false; }
  missing=$(printf '%s\n' "$output" | sed -n 's/^ensure-packages: missing://p')
  [ -n "$missing" ]
  twice=$(printf '%s\n' $missing | sort | uniq -d)
  [ -z "$twice" ] || { echo "named twice: $twice"; false; }
  asked=$(sed -n 's/.* install -y -q --no-install-recommends //p' "$work/apt-calls")
  [ "$(printf '%s\n' $asked | sort)" = "$(printf '%s\n' $missing | sort)" ]
  # What was installed, as apt said it.
  [[ "$output" == *"installed: 0 upgraded, 3 newly installed (1234 kB downloaded, 5678 kB more disk)"* ]]
}

@test "an apt of another chroot holding the shared download folder is waited for" {
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/dpkg-query"
  printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
  printf '#!/bin/sh\necho "slept $*" >>"$APT_CALLS"\n' >"$work/bin/sleep"
  # The first install finds the folder locked, the second gets it.
  cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$APT_CALLS"
case " $* " in
  *" install "*)
    if [ ! -e "$APT_CALLS.locked" ]; then
      : >"$APT_CALLS.locked"
      echo "E: Could not get lock /var/cache/apt/archives/lock. It is held by process 4917 (apt-get)"
      exit 100
    fi
    echo "0 upgraded, 1 newly installed, 0 to remove and 0 not upgraded." ;;
esac
STUB
  chmod +x "$work/bin/"*
  APT_CALLS=$work/apt-calls PATH="$work/bin:$PATH" run "$repo/scripts/ensure-packages" build
  [ "$status" -eq 0 ] || { echo "$output"; false; }
  [[ "$output" == *"another apt holds the download folder: waiting"* ]]
  [ "$(grep -c ' install ' "$work/apt-calls")" = 2 ]
  grep -qx 'slept 10' "$work/apt-calls"
}
