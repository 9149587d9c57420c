#!/bin/bash
# SPDX-License-Identifier: MIT
# GNOME's high contrast, followed while the calculator runs, as a person sees
# it: screenshots on a real X server, with the real desktop portal and dconf
# on the session's bus, the setting flipped with gsettings as GNOME's own
# Settings flips it.
#  1. Off at start: the purple look.
#  2. On: every key's caption 7:1 or more against its key; every edge of a
#     key (against the gap beside it and against its face) and of the focus
#     ring 3:1 or more; a key held down drawn otherwise than at rest, its
#     caption still 7:1; the display's text selected (Ctrl+A) 7:1; in the
#     gear menu, the display's menu and its journal, the current item, as
#     Down moves it, drawn otherwise than the others (its face 3:1 from the
#     menu's) and its text 7:1; no colour but black, white and greys (the
#     program's own pair: the test's session gives no colours).
#  3. Off again: the very pixels of the first picture; started anew with it
#     on, the very pixels of the second.
#  4. No portal on the bus at all, high contrast still on in dconf: the
#     purple look again, the same pixels.
# The test prints what each measures.
# Usage: high_contrast_test.sh KALKULYATOR TEXT_CONTRAST OUTPUT_DIR
set -euo pipefail

kalkulyator=$(realpath -m "$1")
text_contrast=$(realpath -m "$2")
out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
log=$out/kalkulyator.log
: >"$log"
here=$(dirname "$0")
# shellcheck source=tests/lib/session.sh
source "$here/../lib/session.sh"
# shellcheck source=tests/lib/keypad.sh
source "$here/../lib/keypad.sh"
# shellcheck source=tests/lib/contrast.sh
source "$here/../lib/contrast.sh"
# shellcheck disable=SC2016  # read when the test fails
show_on_failure "kalkulyator's output" 'cat "$log"'
shot=$out/shot.png
below=()

session_start
start_x_server
# GNOME's session: where the portal finds its GNOME (GTK) backend.
export XDG_CURRENT_DESKTOP=GNOME
start_session_bus
start_desktop_portal

pointer_away() { xdotool mousemove 1023 767; }
high_contrast() { gsettings set org.gnome.desktop.a11y.interface high-contrast "$1"; }
# Starts the calculator and waits until its window holds still, the focus
# on the display and the pointer away; sets window, WIDTH, HEIGHT, keypad_top.
start_calculator() {
  LC_ALL=ru_RU.UTF-8 "$kalkulyator" >>"$log" 2>&1 &
  app=$!
  session_track "$app"
  watch_app "$app"
  window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
    fail "the window did not appear"
  xdotool windowfocus "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  keypad_top=$((HEIGHT - keypad_height))
  pointer_away
  wait_until 5 still || fail "the window's picture does not hold still"
}
stop_calculator() {
  watch_app ""
  stop_process "$app"
  session_forget "$app"
}
whole() { echo "0 0 $WIDTH $HEIGHT"; }
# Takes a screenshot; succeeds if the whole window is as digest $1 says.
looks_as() {
  screenshot
  # shellcheck disable=SC2046
  [ "$(area_digest "$shot" $(whole))" = "$1" ]
}
# Notes a measure $2 (a ratio) named $1 below $3:1.
note() { awk -v r="$2" -v l="$3" 'BEGIN { exit !(r >= l) }' || below+=("$1 $2:1 (least $3:1)"); }
# The purple key face, as the purple sheet has it.
expect_purple() {
  key_area 5
  # shellcheck disable=SC2086
  measure_contrast "$shot" $area
  [ "$background" = "#453366" ] || fail "$1: key 5 is $background, not purple"
}
# The test's session gives no colours of the system's, so high contrast is
# the program's own black on white: the picture $1 holds black, white and
# the greys of their blended edges, no colour at all (none left of purple).
only_greys() {
  local saturation
  saturation=$(convert "$1" -colorspace HSL -channel G -separate +channel -format '%[fx:maxima]' info:)
  awk -v s="$saturation" 'BEGIN { exit !(s == 0) }' || below+=("${1##*/} has colours (saturation up to $saturation)")
}
# Measures every edge across the line $2..$5 (edge_contrasts), named $1,
# against 3:1.
measure_edges() {
  local name=$1 edge
  shift
  edge_contrasts "$shot" "$@"
  [ ${#edges[@]} -gt 0 ] || fail "$name: no edge at all"
  for edge in "${edges[@]}"; do printf '%-28s %s\n' "$name:" "$edge"; done
  note "$name" "$least_edge" 3
}

# 1. Off at start.
start_calculator
expect_purple "off at start"
cp "$shot" "$out/1-off.png"
# shellcheck disable=SC2046
off=$(area_digest "$shot" $(whole))
key_area 5
# shellcheck disable=SC2086
key_off=$(area_digest "$shot" $area)

# 2. On, while the program runs.
high_contrast true
start_of_change=$SECONDS
# shellcheck disable=SC2086
wait_until 5 changed_from "$key_off" $area || fail "the window is not redrawn when high contrast goes on"
wait_until 5 still || fail "the window's picture does not hold still in high contrast"
echo "high contrast on: redrawn within $((SECONDS - start_of_change)) s"
cp "$shot" "$out/2-on.png"
only_greys "$out/2-on.png"
# shellcheck disable=SC2046
on=$(area_digest "$shot" $(whole))
[ "$on" != "$off" ] || fail "high contrast looks as purple"
captions=(7 8 9 / 4 5 6 '*' 1 2 3 - 0 C '=' +)
declare -A rest=()
for caption in "${captions[@]}"; do
  key_area "$caption"
  # shellcheck disable=SC2086
  rest[$caption]=$(area_digest "$shot" $area)
  # shellcheck disable=SC2086
  measure_contrast "$shot" $area
  printf '%-28s %s on %s, %s:1\n' "key $caption rest:" "$text" "$background" "$ratio"
  note "key $caption rest" "$ratio" 7
  [ "$background" != "#453366" ] || below+=("key $caption is purple")
done
# The keys' edges: across each boundary between two columns (and the
# window's sides), half way down each row; across each boundary between two
# rows (and the display above), half way along each column. Six pixels
# either side reach past the gap into both faces.
for row in 0 1 2 3; do
  y=$((keypad_top + keypad_height * (2 * row + 1) / 8))
  measure_edges "row $row left side" 0 "$y" 7 row
  for col in 1 2 3; do
    x=$((WIDTH * col / 4))
    measure_edges "row $row, columns $((col - 1))|$col" $((x - 6)) "$y" 12 row
  done
  measure_edges "row $row right side" $((WIDTH - 7)) "$y" 7 row
done
for col in 0 1 2 3; do
  x=$((WIDTH * (2 * col + 1) / 8))
  for row in 0 1 2 3; do
    y=$((keypad_top + keypad_height * row / 4))
    measure_edges "column $col, rows $((row - 1))|$row" "$x" $((y - 6)) 12 column
  done
done

# The focus ring, by Tab from the display to key 5 (the sixth key).
key_cell 5
# shellcheck disable=SC2086
cell_rest=$(area_digest "$shot" $area)
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab
# shellcheck disable=SC2086
wait_until 5 changed_from "$cell_rest" $area || fail "key 5 focused is drawn as at rest"
wait_until 5 still || fail "the window's picture does not hold still with key 5 focused"
cp "$shot" "$out/2-on-focused-5.png"
only_greys "$out/2-on-focused-5.png"
y=$((keypad_top + keypad_height * 3 / 8))
measure_edges "focused 5, left side" $((WIDTH / 4 - 6)) "$y" 12 row
measure_edges "focused 5, right side" $((WIDTH / 2 - 6)) "$y" 12 row
measure_edges "focused 5, top side" $((WIDTH * 3 / 8)) $((keypad_top + keypad_height / 4 - 6)) 12 column
key_area 5
# shellcheck disable=SC2086
measure_contrast "$shot" $area
printf '%-28s %s on %s, %s:1\n' "key 5 focused:" "$text" "$background" "$ratio"
note "key 5 focused" "$ratio" 7
# The focus back on the display as at start: clicked (Tab would select
# its text).
xdotool mousemove --window "$window" $((WIDTH / 2)) $((keypad_top - 20)) click 1
pointer_away

# Held down: pressed, and let go away from the key, so that it is not
# clicked.
for caption in 5 '='; do
  key_area "$caption"
  # shellcheck disable=SC2086
  point_at_key ${cell[$caption]}
  xdotool mousedown 1
  # shellcheck disable=SC2086
  wait_until 5 changed_from "${rest[$caption]}" $area || fail "key $caption held down is drawn as at rest"
  cp "$shot" "$out/2-on-pressed.png"
  only_greys "$out/2-on-pressed.png"
  # shellcheck disable=SC2086
  measure_contrast "$shot" $area
  printf '%-28s %s on %s, %s:1\n' "key $caption held down:" "$text" "$background" "$ratio"
  note "key $caption held down" "$ratio" 7
  pointer_away
  xdotool mouseup 1
done

# Selected text: typed digits, all of them selected by Ctrl+A (the focus on
# the display), drawn in the highlight's colours, 7:1 or more; Escape then
# clears the display back to "0".
# shellcheck disable=SC2046
before_typing=$(area_digest "$shot" $(whole))
xdotool type --delay 50 12345678
# shellcheck disable=SC2046
wait_until 5 changed_from "$before_typing" $(whole) || fail "typed digits are not shown"
wait_until 5 still || fail "the window's picture does not hold still with the digits typed"
cp "$shot" "$out/2-on-typed.png"
xdotool key ctrl+a
# shellcheck disable=SC2046
wait_until 5 changed_from "$(area_digest "$out/2-on-typed.png" $(whole))" $(whole) ||
  fail "the display's text selected is drawn as not selected"
wait_until 5 still || fail "the window's picture does not hold still with the text selected"
cp "$shot" "$out/2-on-selected.png"
only_greys "$out/2-on-selected.png"
changed_area "$out/2-on-typed.png" "$out/2-on-selected.png"
# shellcheck disable=SC2086
measure_contrast "$shot" $area
printf '%-28s %s on %s, %s:1\n' "selected digits:" "$text" "$background" "$ratio"
note "selected digits" "$ratio" 7
xdotool key Escape
# shellcheck disable=SC2046
wait_until 5 looks_as "$on" || fail "cleared, the window is not as when high contrast went on"

# The menus' current item, as the arrow keys move it: the gear menu (F10),
# the display's menu (Shift+F10) and its journal (after 2 + 3 =). Each
# opens on its first item; Down moves on. The item left is drawn as the
# menu's own face, the current one otherwise: its face 3:1 or more from the
# menu's, its text 7:1 or more from its face.
menu_shot() { import -window root "$1" || fail "no screenshot of the screen"; }
menu_still() {
  local before
  menu_shot "$out/menu.png"
  before=$(md5sum <"$out/menu.png")
  sleep 0.3
  menu_shot "$out/menu.png"
  [ "$(md5sum <"$out/menu.png")" = "$before" ]
}
# Whether the screen holds still otherwise than the picture $1.
menu_moved_from() { menu_still && ! cmp -s "$1" "$out/menu.png"; }
current_item() {
  local name=$1 left top width height face plain
  shift
  xdotool key "$@"
  wait_until 5 menu_still || fail "$name: the screen does not hold still with the menu open"
  cp "$out/menu.png" "$out/2-on-menu-$name-first.png"
  xdotool key Down
  wait_until 5 menu_moved_from "$out/2-on-menu-$name-first.png" ||
    fail "$name: the first item, left by Down, is drawn as it was while current"
  cp "$out/menu.png" "$out/2-on-menu-$name-next.png"
  only_greys "$out/2-on-menu-$name-first.png"
  # Where the two pictures differ: the first item's row at its top, as high
  # as its face is, down its left side.
  changed_area "$out/2-on-menu-$name-first.png" "$out/2-on-menu-$name-next.png"
  read -r left top width height <<<"$area"
  height=$(band_height "$out/2-on-menu-$name-first.png" "$left" "$top")
  measure_contrast "$out/2-on-menu-$name-first.png" "$left" "$top" "$width" "$height"
  face=$background
  printf '%-28s %s on %s, %s:1\n' "$name, current item:" "$text" "$background" "$ratio"
  note "$name, current item" "$ratio" 7
  measure_contrast "$out/2-on-menu-$name-next.png" "$left" "$top" "$width" "$height"
  plain=$background
  contrast_of_colours "$face" "$plain"
  printf '%-28s %s against %s, %s:1\n' "$name, current item's face:" "$face" "$plain" "$ratio"
  note "$name, current item's face" "$ratio" 3
  xdotool key Escape Escape Escape
  wait_until 5 menu_moved_from "$out/2-on-menu-$name-next.png" || fail "$name: the menu does not close"
}
current_item "gear" F10
current_item "display" shift+F10
# The journal's lines, newest first: the submenu (the display's menu's last
# item, Up from its first) opened by Right.
xdotool type --delay 50 2+3=4*5=
current_item "journal" shift+F10 Up Right
xdotool key Escape
wait_until 5 looks_as "$on" || fail "the menus closed and the display cleared, the window is not as before"

# 3. Off again: the first picture, pixel for pixel.
high_contrast false
wait_until 10 looks_as "$off" || {
  cp "$shot" "$out/3-off-again.png"
  fail "off again, the window is not as it started (1-off.png, 3-off-again.png)"
}
cp "$shot" "$out/3-off-again.png"
stop_calculator

# 3b. Already on when the calculator starts: the picture of step 2.
high_contrast true
start_calculator
wait_until 10 looks_as "$on" || {
  cp "$shot" "$out/3-on-at-start.png"
  fail "started with high contrast on, the window is not as when it went on (2-on.png, 3-on-at-start.png)"
}
stop_calculator

# 4. No portal: a bus that starts nothing, dconf still saying on.
stop_session_bus
start_session_bus bare
start_calculator
cp "$shot" "$out/4-no-portal.png"
expect_purple "without a portal"
# shellcheck disable=SC2046
[ "$(area_digest "$shot" $(whole))" = "$off" ] || fail "without a portal, the window is not as with it off"
stop_calculator

[ ${#below[@]} = 0 ] || fail "below the least: ${below[*]}"
echo "high contrast: off purple; on, every caption 7:1 or more, every key edge and the focus ring 3:1 or more," \
  "a held key drawn otherwise and 7:1; off again and without a portal the first picture"
