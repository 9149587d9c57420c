# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154,SC2034  # text_contrast: set by the test; text, background: read by it
# How far a text stands out from what it is drawn on, in a screenshot:
# relative luminance and contrast ratio as accessibility guidelines define
# them (1 to 21), measured by the text_contrast tool (tests/text_contrast.cpp)
# on the picture's pixels. Set `text_contrast` to the tool before measuring.
# The thresholds are each test's own.

# Measures the text in the area $2 x $3, $4 wide and $5 high, of the picture
# $1 (in its pixels): sets `text` and `background` to their colours
# (#rrggbb) and `ratio` to their contrast.
text=""
background=""
ratio=""
measure_contrast() {
  local measured
  measured=$("$text_contrast" "$@") || fail "text_contrast $*: $measured"
  read -r text background ratio <<<"$measured"
}

# Whether the last measured ratio is at least $1.
contrast_at_least() { awk -v ratio="$ratio" -v least="$1" 'BEGIN { exit !(ratio >= least) }'; }

# What the pixels of the area $2 x $3, $4 wide and $5 high, of the picture
# $1 are: a digest, to tell whether two pictures differ there.
area_digest() { convert "$1" -crop "$4x$5+$2+$3" +repage rgb:- | md5sum | cut -d' ' -f1; }
