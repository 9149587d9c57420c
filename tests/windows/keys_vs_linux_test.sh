#!/bin/bash
# SPDX-License-Identifier: MIT
# The Windows kalkulyator-keys, under Wine, against the Linux one: the same
# few thousand random key lines give the same output, with a decimal comma
# and with a decimal point. Windows ends its lines with CR LF, so the outputs
# are compared with the CRs removed.
# Usage: keys_vs_linux_test.sh STATE_DIR KALKULYATOR-KEYS.EXE LINUX_KALKULYATOR-KEYS
#   $KALKULYATOR_LINUX_KEYS, where set, is the Linux tool instead: the one
#   built for the release this runs on, when the Windows build was made on
#   the other (make test-windows-wine).
set -euo pipefail

state=$1
windows_keys=$2
linux_keys=${KALKULYATOR_LINUX_KEYS:-$3}
if [ ! -x "$linux_keys" ]; then
  echo "SKIP: no Linux kalkulyator-keys to compare with (got '$linux_keys')"
  exit 77
fi
# shellcheck source=tests/windows/wine_lib.sh
source "$(dirname "$0")/wine_lib.sh" "$state"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines of 1 to 24 keys, mostly digits, so that numbers have several digits
# and divisions leave fractions for the next operator to read back.
awk -v seed=20261215 'BEGIN {
  srand(seed)
  digits = "0123456789"; others = "+-*/=C"
  for (line = 0; line < 4000; line++) {
    n = 1 + int(rand() * 24); text = ""
    for (i = 0; i < n; i++)
      text = text (rand() < 0.6 ? substr(digits, 1 + int(rand() * 10), 1) : substr(others, 1 + int(rand() * 6), 1))
    print text
  }
}' >"$work/keys"

status=0
for case in "ru_RU.UTF-8 ," "en_US.UTF-8 ."; do
  read -r locale separator <<<"$case"
  LC_ALL=$locale "$linux_keys" <"$work/keys" >"$work/linux-$locale"
  LC_ALL=$locale wine_run "$windows_keys" <"$work/keys" >"$work/windows-crlf"
  tr -d '\r' <"$work/windows-crlf" >"$work/windows-$locale"
  if ! grep -qF "$separator" "$work/linux-$locale"; then
    echo "FAIL: with $locale the Linux tool never shows the separator '$separator'"
    status=1
  fi
  if ! cmp -s "$work/linux-$locale" "$work/windows-$locale"; then
    echo "FAIL: with $locale the Windows tool differs from the Linux one:"
    diff "$work/linux-$locale" "$work/windows-$locale" | head -20
    status=1
  fi
  echo "$locale: $(wc -l <"$work/linux-$locale") output lines for $(wc -l <"$work/keys") key lines"
done
exit $status
