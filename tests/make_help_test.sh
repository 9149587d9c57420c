#!/bin/sh
# SPDX-License-Identifier: MIT
# make help lists every target of the Makefile, each described, and every
# `make TARGET` that README.md and docs/ name is one of them.
# Usage: make_help_test.sh SOURCE_DIR
source_dir=$1
status=0
help=$(make --no-print-directory -s -C "$source_dir" help) || { echo "FAIL: make help failed"; exit 1; }
# What help itself marks: a rule with no line at the top, a line for no rule.
printf '%s\n' "$help" | grep -E '\((not described|no such target)' && status=1
listed=$(printf '%s\n' "$help" | sed -n 's/^make \([a-z][a-z0-9-]*\) .*/\1/p')
[ -n "$listed" ] || { echo "FAIL: make help listed no target"; exit 1; }
rules=$(sed -n 's/^\([a-z][a-z0-9_-]*\):\([^=]\|$\).*/\1/p' "$source_dir/Makefile" | grep -vx all | sort -u)
for rule in $rules; do
  printf '%s\n' "$listed" | grep -qx "$rule" || { echo "FAIL: make help does not list the rule '$rule'"; status=1; }
done
named=$(cat "$source_dir/README.md" "$source_dir"/docs/*.md | grep -oE '`make [a-z][a-z0-9-]*' | sed 's/^`make //' | sort -u)
for target in $named; do
  printf '%s\n' "$listed" | grep -qx "$target" || { echo "FAIL: the docs name make $target, which make help does not list"; status=1; }
done
[ "$status" != 0 ] || echo "make help: $(printf '%s\n' "$listed" | wc -l) targets, all described; the docs name $(printf '%s\n' "$named" | wc -l) of them"
exit $status
