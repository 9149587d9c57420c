# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154  # window, WIDTH and keypad_top: set by the test
# The keypad, clicked with the mouse. Set `window` (the X window), `WIDTH`
# (its width) and `keypad_top` (the keypad's top in it) before pressing;
# `keypad_height` is the keypad's height at the window's start size.

# The keypad fills the 347 logical pixels below the display, 4 x 4 cells
# (the one place the tests write it); `cell` gives each key's row and column
# (from 0). keypad_logical_height stays 347 for a test that scales it.
keypad_logical_height=347
keypad_height=$keypad_logical_height
declare -gA cell=([7]="0 0" [8]="0 1" [9]="0 2" [/]="0 3" [4]="1 0" [5]="1 1" [6]="1 2" ['*']="1 3"
                 [1]="2 0" [2]="2 1" [3]="2 2" [-]="2 3" [0]="3 0" [C]="3 1" [=]="3 2" [+]="3 3")

# Moves the pointer to the middle of the keypad key at row $1, column $2.
point_at_key() {
  xdotool mousemove --window "$window" $((WIDTH * (2 * $2 + 1) / 8)) \
    $((keypad_top + keypad_height * (2 * $1 + 1) / 8))
}

# Clicks the keypad key at row $1, column $2. No pause is needed: the X
# server delivers the clicks in order, each at its own position, and
# whoever reads the display next waits for the text it expects.
click_key() {
  point_at_key "$@"
  xdotool click 1
}

# Clicks the keys with the given captions, in order, each with click_key or
# with the function named by $click_key_with.
press() {
  local key
  for key in "$@"; do
    # shellcheck disable=SC2086
    "${click_key_with:-click_key}" ${cell[$key]}
  done
}

# Sets `area` to the cell of key $1 (x y width height), in the window's
# pixels.
key_cell() {
  local row col left right top bottom
  read -r row col <<<"${cell[$1]}"
  left=$((WIDTH * col / 4)) right=$((WIDTH * (col + 1) / 4))
  top=$((keypad_top + keypad_height * row / 4)) bottom=$((keypad_top + keypad_height * (row + 1) / 4))
  area="$left $top $((right - left)) $((bottom - top))"
}
# Sets `area` to the middle of key $1 (half its width and height, around
# the caption, clear of the focus ring and the gaps), in the window's pixels.
key_area() {
  local left top width height
  key_cell "$1"
  read -r left top width height <<<"$area"
  area="$((left + width / 4)) $((top + height / 4)) $((width / 2)) $((height / 2))"
}
