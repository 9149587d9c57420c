# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154,SC2034  # text_contrast, window, shot: set by the test; text, background: read by it
# How far a text stands out from what it is drawn on, in a screenshot:
# relative luminance and contrast ratio as accessibility guidelines define
# them (1 to 21), measured by the text_contrast tool (tests/text_contrast.cpp)
# on the picture's pixels. Set `text_contrast` to the tool before measuring,
# and for the window's screenshots `window` (the X window) and `shot` (the
# picture's file). The thresholds are each test's own.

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

# The window's picture now, in $shot.
screenshot() { import -window "$window" "$shot" || fail "no screenshot"; }
# Takes screenshots until area $2..$5 of the window is no longer as its
# digest $1 says: the state just set is drawn.
changed_from() {
  local was=$1
  shift
  screenshot
  [ "$(area_digest "$shot" "$@")" != "$was" ]
}
# Whether the window's picture stays the same for a third of a second.
still() {
  local before
  screenshot
  before=$(md5sum <"$shot")
  sleep 0.3
  screenshot
  [ "$(md5sum <"$shot")" = "$before" ]
}

# Where the colour changes along a line of pixels of the picture $1, from
# $2,$3 onwards for $4 pixels, rightwards (row, $5) or downwards (column):
# each change measured as the contrast of the two pixels that meet there.
# Sets `edges` to "X,Y FROM TO RATIO:1" for each (X,Y the second pixel) and
# `least_edge` to the lowest ratio (21 where nothing changes).
edges=()
least_edge=""
edge_contrasts() {
  local picture=$1 x=$2 y=$3 length=$4 direction=$5 colours i size step
  if [ "$direction" = row ]; then size="${length}x1" step="2 1"; else size="1x${length}" step="1 2"; fi
  mapfile -t colours < <(convert "$picture" -crop "$size+$x+$y" +repage txt:- | grep -o '#[0-9A-Fa-f]\{6\}')
  edges=()
  least_edge=21
  for ((i = 1; i < ${#colours[@]}; i++)); do
    [ "${colours[i]}" != "${colours[i - 1]}" ] || continue
    # shellcheck disable=SC2086  # the area's width and height
    if [ "$direction" = row ]; then
      measure_contrast "$picture" $((x + i - 1)) "$y" $step
      edges+=("$((x + i)),$y ${colours[i - 1]} ${colours[i]} $ratio:1")
    else
      measure_contrast "$picture" "$x" $((y + i - 1)) $step
      edges+=("$x,$((y + i)) ${colours[i - 1]} ${colours[i]} $ratio:1")
    fi
    if awk -v r="$ratio" -v l="$least_edge" 'BEGIN { exit !(r < l) }'; then least_edge=$ratio; fi
  done
}

# Sets `area` to the smallest area (x y width height) that holds every pixel
# in which the pictures $1 and $2 (of one size) differ; fails where none does.
changed_area() {
  local geometry
  geometry=$(convert "$1" "$2" -compose difference -composite -threshold 0 -trim -format '%X %Y %w %h' info:) ||
    fail "no comparison of $1 and $2"
  read -r x y width height <<<"${geometry//+/}"
  [ "$width" -gt 1 ] || [ "$height" -gt 1 ] || [ "$(convert "$1" "$2" -compose difference -composite \
    -format '%[fx:maxima]' info:)" != 0 ] || fail "$1 and $2 do not differ"
  area="$x $y $width $height"
}

# How many pixels down from $2,$3 in the picture $1 keep that pixel's
# colour: the height of the band of one colour that starts there.
band_height() {
  convert "$1" -crop "1x400+$2+$3" +repage txt:- | grep -o '#[0-9A-Fa-f]\{6\}' |
    awk 'NR == 1 { first = $0 } $0 != first { exit } { n++ } END { print n + 0 }'
}

# The contrast of the colours $1 and $2 (#rrggbb), in `ratio`.
contrast_of_colours() {
  local picture
  picture=$(mktemp --suffix=.png)
  convert -size 1x1 "xc:$1" "xc:$2" +append "$picture"
  measure_contrast "$picture" 0 0 2 1
  rm -f "$picture"
}
