# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The desktop entry and the metainfo as desktops and software centres read
# them: valid for the release's own validators, English where untranslated
# and Russian as [ru] / xml:lang="ru", with the display size and the controls
# the window needs. For the installed tree (install_test.sh) and for each
# release's package (debian_package_test.sh); a failure goes to the
# caller's fail, and the test goes on.

desktop_id=org.kalkulyator.Kalkulyator

# Whether standard input holds a Cyrillic letter: in UTF-8 the Russian
# alphabet's letters all start with byte D0 or D1, whatever the locale.
has_cyrillic() { LC_ALL=C grep -q $'[\xd0\xd1]'; }

# check_desktop_files TREE RUN_TREE [RUN...]: the files installed under TREE;
# the validators run through RUN (a chroot's runner, say), which sees TREE
# as RUN_TREE. Shows what the validators say and the English defaults.
check_desktop_files() {
  local tree=$1 run_tree=$2
  shift 2
  local entry=$tree/usr/share/applications/$desktop_id.desktop
  local run_entry=$run_tree/usr/share/applications/$desktop_id.desktop
  local run_metainfo=$run_tree/usr/share/metainfo/$desktop_id.metainfo.xml

  "$@" desktop-file-validate "$run_entry" || fail "desktop-file-validate"
  # Untranslated keys are English; the Russian is their [ru] translation.
  local key value
  for key in Name GenericName Comment Keywords; do
    value=$(sed -n "s/^$key=//p" "$entry")
    [ -n "$value" ] || fail "the desktop entry has no $key"
    ! has_cyrillic <<<"$value" || fail "the desktop entry's untranslated $key is not English: $value"
    has_cyrillic <<<"$(sed -n "s/^$key\[ru\]=//p" "$entry")" || fail "the desktop entry has no Russian $key[ru]"
  done
  # A menu of calculators tells this one apart by its name.
  [ "$(sed -n 's/^Name=//p' "$entry")" != "$(sed -n 's/^GenericName=//p' "$entry")" ] ||
    fail "the desktop entry's Name is only its GenericName"
  grep -q '^Comment=.*Russian interface' "$entry" || fail "the desktop entry's Comment does not say the interface is Russian"

  # The icon the desktop entry names, looked up as software centres do:
  # appstreamcli compose finds it in the tree's icon theme and puts it in
  # the catalog it writes (beside the tree), or reports icon-not-found.
  local icon composed catalog
  local compose_out=$tree/../appstream-compose run_compose_out=$run_tree/../appstream-compose
  icon=$(sed -n 's/^Icon=//p' "$entry")
  rm -rf "$compose_out"
  if ! composed=$("$@" appstreamcli compose --no-color --no-net --origin=kalkulyator --prefix=/usr \
    --result-root="$run_compose_out" "$run_tree" 2>&1); then
    fail "appstreamcli compose on the tree: $composed"
  else
    catalog=$(zcat "$compose_out"/usr/share/swcatalog/xml/*.xml.gz 2>/dev/null || true)
    grep -qF "<icon type=\"stock\">$icon</icon>" <<<"$catalog" &&
      grep -q '<icon type="cached" width="64" height="64">' <<<"$catalog" ||
      fail "appstreamcli compose found no icon '$icon' for the desktop entry: $composed"
  fi

  # No error, no warning and nothing deprecated, but the missing homepage of
  # AppStream 1.0 (the project has none, the case AppStream lets a component
  # waive it for); pedantic hints and infos are shown, and none may be about
  # what the window requires or supports.
  local validation
  validation=$("$@" appstreamcli validate --pedantic --no-net "$run_metainfo" 2>&1 || true)
  echo "$("$@" appstreamcli --version | head -1), validate --pedantic:"
  sed 's/^/  /' <<<"$validation"
  expect_appstream_valid "$validation" "the metainfo (--pedantic)"
  if grep -E '^[A-Z]: [^ ]+ (relation|.*display-length|.*control)' <<<"$validation"; then
    fail "appstreamcli questions the requires and supports"
  fi

  # The metainfo as this release's AppStream library reads it (its DEP-11
  # form): the English defaults, the Russian, and the window's needs.
  local dep11
  dep11=$("$@" appstreamcli convert "$run_metainfo" - 2>&1) || fail "appstreamcli convert: $dep11"
  block() { awk -v key="$1:" '$1 == key && !/^ / { on = 1; next } /^[^ -]/ { on = 0 } on' <<<"$dep11"; }
  echo "as AppStream reads it:"
  for key in Name Summary Requires Supports; do
    echo "  $key:"
    block "$key" | sed 's/^/  /'
  done
  grep -qx '  C: Kalkulyator' <<<"$(block Name)" || fail "the metainfo's name is not Kalkulyator where untranslated"
  grep -qx '  ru: Калькулятор' <<<"$(block Name)" || fail "the metainfo's Russian name is not Калькулятор"
  grep -q '^  C: .*Russian interface' <<<"$(block Summary)" ||
    fail "the metainfo's untranslated summary does not say the interface is Russian"
  grep '^  ru: ' <<<"$(block Summary)" | has_cyrillic || fail "the metainfo has no Russian summary"
  block Description | awk '/^  C:/ { on = 1; next } /^  [A-Za-z_@-]+:/ { on = 0 } on' | tr -s ' \n' '  ' |
    grep -q 'Russian interface' || fail "the metainfo's untranslated description does not say the interface is Russian"
  grep -qx -- '- display_length: [0-9]*' <<<"$(block Requires)" || fail "the metainfo requires no display size"
  for key in keyboard pointing; do
    grep -qx -- "- control: $key" <<<"$(block Supports)" || fail "the metainfo does not support the control $key"
  done
}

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
