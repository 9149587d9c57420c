#!/bin/bash
# SPDX-License-Identifier: MIT
# README's route on a fresh machine: a fresh copy of the minbase of RELEASE
# (scripts/debian-chroot) with only sudo, git, make and ca-certificates, and
# a user with sudo, who in a copy of this tree runs
#   make run      (no display there: it says so in one line, and fails)
#   make package, then sudo apt install ./build/debian/...deb
#   make build    (nothing to rebuild after the other targets' installs)
#   make windows  (on Debian 12 through a Debian 13 chroot of its own, made
#                 inside this root)
# and the program is installed, the build carries Debian's flags, and the
# Windows folder, zip and installer are there. Each step's time, what it
# installed and the build folders' sizes are printed.
# apt's downloads are the chroots' cache (the packages themselves, not what
# is installed): a run fetches only what no run fetched before.
# Runs as root (tests/as_root.sh).
# Usage: fresh_root_test.sh SOURCE_DIR OUT_DIR RELEASE
set -euo pipefail
source_dir=$1
out=$2
release=$3
# shellcheck source=tests/lib/fail.sh
source "$(dirname "$0")/lib/fail.sh"
start=$SECONDS
chroot_tool=$source_dir/scripts/debian-chroot
cache=${KALKULYATOR_CHROOT_CACHE:-${HOME:-/root}/.cache/kalkulyator-chroots}
rm -rf --one-file-system "$out"
mkdir -p "$out"
root=$out/root
"$chroot_tool" new "$release" "$root"
"$chroot_tool" apt "$root" update >"$out/apt.log" 2>&1 || fail "apt-get update: $(tail -5 "$out/apt.log")"
"$chroot_tool" apt "$root" install --no-install-recommends sudo git make ca-certificates >>"$out/apt.log" 2>&1 ||
  fail "installing sudo, git, make: $(tail -5 "$out/apt.log")"
# A machine knows its own name (sudo asks).
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
"$chroot_tool" run "$root" -- sh -c 'useradd --create-home --shell /bin/bash --groups sudo newcomer &&
  echo "newcomer ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/newcomer && chmod 440 /etc/sudoers.d/newcomer'

# A clone of this tree as it is (with uncommitted changes), as the user's.
home=$root/home/newcomer
mkdir -p "$home/kalkulyator"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' path; do [ -e "$path" ] && printf '%s\0' "$path"; done |
  tar --null -T - -cf -) | tar -xf - -C "$home/kalkulyator"
"$chroot_tool" run "$root" -- chown -R newcomer: /home/newcomer/kalkulyator
"$chroot_tool" run "$root" -- runuser -l newcomer -c 'cd kalkulyator && git init -q && git add -A &&
  git -c user.name=newcomer -c user.email=newcomer@localhost commit -qm "a clone"'
# The Qt for Windows this tree would use, for the clone: a tarball beside
# it as beside this tree, a prefix at the same path (KALKULYATOR_WINDOWS_QT).
binds=()
qt_env=""
windows_qt=$("$source_dir/scripts/windows-build" --find-qt 2>&1) || windows_qt=""
case "$windows_qt" in
  "tarball "*) binds+=(--bind "$(dirname "$(realpath "${windows_qt#* }")"):/home/newcomer/shared/windows") ;;
  "prefix "*)
    binds+=(--bind "${windows_qt#* }")
    qt_env="KALKULYATOR_WINDOWS_QT=${windows_qt#* } "
    ;;
esac
# The Debian 13 chroot that make windows makes inside takes its downloads
# from the same cache.
if [ "$release" = bookworm ]; then
  mkdir -p "$cache/apt-trixie"
  binds+=(--bind "$cache/apt-trixie:/root/.cache/kalkulyator-chroots/apt-trixie")
fi
# as_user NAME COMMAND: COMMAND in the clone, in a login shell of the user;
# its output in OUT_DIR/NAME.log, its time printed.
# apt's download folder here is the one every chroot of the release shares,
# whose lock apt does not wait for: while another chroot's apt holds it, the
# step is tried again (up to 15 minutes), as ensure-packages does. A user's
# machine has no such neighbour.
as_user() {
  local step=$SECONDS status tries=0
  step_name=$1
  while :; do
    status=0
    "$chroot_tool" run "$root" "${binds[@]}" -- runuser -l newcomer -c "cd kalkulyator && $2" \
      >"$out/$1.log" 2>&1 || status=$?
    [ "$status" != 0 ] && [ "$tries" -lt 180 ] &&
      tail -5 "$out/$1.log" | grep -q 'Could not get lock /var/cache/apt/archives/lock' || break
    tries=$((tries + 1))
    sleep 5
  done
  echo "$1 ($2): status $status, $((SECONDS - step)) s"
  grep -E '^ensure-packages: installed|^[a-z-]+/ holds ' "$out/$1.log" | sed 's/^/  /' || true
  return "$status"
}
# shellcheck disable=SC2034 # read by show_on_failure's line
step_name=""
# shellcheck disable=SC2016
show_on_failure "the last step's log" 'tail -30 "$out/$step_name.log"'
in_clone=$home/kalkulyator

# make run: the build, then the window, which has no display here.
status=0
as_user run "make run" || status=$?
[ "$status" != 0 ] || fail "make run started the window without a display"
[ -x "$in_clone/build-run/kalkulyator" ] || fail "make run built no build-run/kalkulyator"
grep -q 'kalkulyator: cannot open a window' "$out/run.log" || fail "make run: no line from the program: $(tail -5 "$out/run.log")"
# The program alone, in the user's session of a minimal system (no locale
# set): its one line is all it says, before Qt tries.
said=$("$chroot_tool" run "$root" -- runuser -l newcomer -c 'kalkulyator/build-run/kalkulyator 2>&1 >/dev/null; echo "status $?"')
[ "$said" = "kalkulyator: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)
status 1" ] || record_failure "the program without a display said: $said"
# Debian's flags on the first build, each of dpkg-buildflags' for it.
flags=$("$chroot_tool" run "$root" -- sh -c \
  "cd /home/newcomer/kalkulyator && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS" 2>&1) ||
  { record_failure "make run left no dpkg-buildflags (dpkg-dev) for Debian's flags: $flags"; flags=""; }
compile=$("$chroot_tool" run "$root" -- sh -c "cd /home/newcomer/kalkulyator && ninja -C build-run -t commands kalkulyator" |
  grep -m1 'ui/main\.cpp')
for flag in $flags; do
  grep -qF -- " $flag " <<<"$compile " || record_failure "make run's build lacks Debian's $flag: $compile"
done

# README's install route.
as_user package "make package" || fail "make package failed"
version=$("$source_dir/scripts/debian-package" --version)
arch=$(dpkg --print-architecture)
as_user install "sudo apt install -y ./build/debian/kalkulyator_${version}_$arch.deb ./build/debian/kalkulyator-keys_${version}_$arch.deb" ||
  fail "installing the packages failed"
for package in kalkulyator kalkulyator-keys; do
  # shellcheck disable=SC2016
  state=$("$chroot_tool" run "$root" -- dpkg-query -W -f '${Status} ${Version}' "$package" 2>&1 || true)
  [ "$state" = "install ok installed $version" ] || record_failure "$package: $state"
done
sum=$("$chroot_tool" run "$root" -- env LC_ALL=C.UTF-8 kalkulyator-keys 2+3+4= 2>&1 || true)
[ "$sum" = 7 ] || record_failure "the installed kalkulyator-keys 2+3+4= printed '$sum'"
installed_version=$("$chroot_tool" run "$root" -- kalkulyator --version 2>&1 || true)
[ "$installed_version" = "kalkulyator ${version%.*}" ] || [ "$installed_version" = "kalkulyator $version" ] ||
  record_failure "the installed kalkulyator --version: $installed_version"

# The other targets' installs left make run's build as it was.
as_user rebuild "make build" || fail "make build failed"
grep -q 'ninja: no work to do' "$out/rebuild.log" || record_failure "make build after make package rebuilt: $(grep -c '^\[' "$out/rebuild.log") steps"

# make windows, which on Debian 12 makes and uses a Debian 13 chroot.
if [ -n "$windows_qt" ]; then
  as_user windows "${qt_env}make windows" || fail "make windows failed"
  for file in "kalkulyator-$version-win64.zip" "kalkulyator-$version-win64-setup.exe" "kalkulyator-$version-win64/kalkulyator.exe"; do
    [ -s "$in_clone/build-windows/$file" ] || record_failure "make windows made no build-windows/$file"
  done
  owner=$(stat -c %U "$in_clone/build-windows/kalkulyator-$version-win64.zip" 2>/dev/null || true)
  [ "$owner" = "$(stat -c %U "$in_clone/Makefile")" ] || record_failure "make windows's zip belongs to '$owner', not the user"
  echo "build-windows/ $(du -sm "$in_clone/build-windows" | cut -f1) MiB"
else
  echo "make windows: not tried: no Qt for Windows here ($("$source_dir/scripts/windows-build" --find-qt 2>&1 || true))"
fi

echo "fresh root $release: $(du -sm --one-file-system "$root" | cut -f1) MiB after it all, in $((SECONDS - start)) s"
if [ "$failed" = 0 ]; then
  echo "fresh root $release: make run, make package and its install, make build${windows_qt:+, make windows} as a user with sudo"
  rm -rf --one-file-system "$root"
  # Without a Qt for Windows the route is only part tried: a skip, not a pass.
  [ -n "$windows_qt" ] || exit 77
fi
exit "$failed"
