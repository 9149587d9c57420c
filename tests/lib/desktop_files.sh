# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What menus and software centres read from an installed tree: the AppStream
# metainfo and the desktop entry it launches. Source it after defining
# `fail`.

# Fails unless appstreamcli's report $1 on $2 says that it validated and
# found no error, no warning and nothing deprecated, but the missing
# homepage of AppStream 1.0: the project has none, the case AppStream lets a
# component waive it for. (validate-tree indents its lines, validate not.)
expect_appstream_valid() {
  grep -q "Validation was successful\|Validation failed" <<<"$1" || fail "appstreamcli did not validate $2: $1"
  ! grep -E '^ *[EW]: |-deprecated' <<<"$1" | grep -Ev '^ *W: [^ ]+: url-homepage-missing$' ||
    fail "appstreamcli on $2"
}

# Fails unless the metainfo of component $2 in the installed tree $1 names,
# as what launches it, a desktop file of the same tree: software centres
# start the program by that file, and show a program they cannot start
# without it. Read from the files themselves, whatever appstreamcli checks.
expect_launchable_installed() {
  local launchable
  launchable=$(sed -n 's|^ *<launchable type="desktop-id">\(.*\)</launchable> *$|\1|p' \
    "$1/usr/share/metainfo/$2.metainfo.xml")
  [ -n "$launchable" ] && [ -f "$1/usr/share/applications/$launchable" ] ||
    fail "the metainfo's launchable '$launchable' is no desktop file installed beside it"
}
