#!/bin/bash
# SPDX-License-Identifier: MIT
# kalkulyator-keys.exe writes its Russian so that a user reads it: in a
# console window whatever the console's code page (read back from the
# console's own screen buffer by console_probe.exe), and as UTF-8 bytes when
# its output goes to a file. Its help speaks of Windows' regional settings.
# Usage: console_test.sh STATE_DIR KALKULYATOR-KEYS.EXE CONSOLE_PROBE.EXE
set -euo pipefail

state=$1
keys=$2
probe=$3
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/lib/fail.sh
source "$(dirname "$0")/../lib/fail.sh"

# In consoles of the Cyrillic DOS code page (the default of Russian Windows),
# the Western one and UTF-8.
for code_page in 866 437 65001; do
  shown="$work/console-$code_page"
  wine_run "$probe" "$code_page" "$(wine_run winepath -w "$shown")" "$(wine_run winepath -w "$keys")" 5/0= 7 ||
    record_failure "in code page $code_page the probe or the tool failed (status $?)"
  [ "$(head -1 "$shown" 2>/dev/null)" = "$code_page" ] || record_failure "the console did not take code page $code_page"
  printf '%s\n' "$code_page" 'Деление на ноль!' 7 >"$work/expected"
  # The rows up to the cursor's, which is on the empty row after the output.
  grep -v '^$' "$shown" >"$work/shown" || true
  cmp -s "$work/expected" "$work/shown" ||
    record_failure "in code page $code_page the console shows: $(tail -n +2 "$shown" 2>/dev/null | tr '\n' '|')"
done

wine_run "$probe" 866 "$(wine_run winepath -w "$work/help")" "$(wine_run winepath -w "$keys")" --help ||
  record_failure "--help in a console failed"
grep -q "Windows' regional settings" "$work/help" || record_failure "--help does not speak of the regional settings"
grep -q 'UTF-8' "$work/help" || record_failure "--help does not say files get UTF-8"
if grep -q 'LC_ALL\|LANG' "$work/help"; then record_failure "--help speaks of LC_ALL or LANG"; fi

# Redirected to a file: UTF-8 and CR LF.
wine_run "$keys" 5/0= 7 >"$work/file" || record_failure "the tool failed with its output in a file"
printf 'Деление на ноль!\r\n7\r\n' >"$work/expected-file"
cmp -s "$work/expected-file" "$work/file" || record_failure "in a file the tool wrote: $(od -c "$work/file" | head -3)"

[ "$failed" = 0 ] && echo "windows console: Russian read back from consoles in code pages 866, 437 and 65001; UTF-8 in a file; help"
exit "$failed"
