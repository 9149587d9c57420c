#!/bin/bash
# SPDX-License-Identifier: MIT
# Every key's caption and the display's digits against what they are drawn
# on, as a person sees them: screenshots of the calculator on a real X
# server, at scale 1 and 2; each key at rest, under the pointer, pressed and
# focused; the display without the focus, with it, and selected. Each text
# stands out 4.5:1 or more; the test prints what each measures.
# Usage: contrast_test.sh KALKULYATOR TEXT_CONTRAST OUTPUT_DIR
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
# shellcheck source=tests/lib/display.sh
source "$here/../lib/display.sh"
# shellcheck source=tests/lib/keypad.sh
source "$here/../lib/keypad.sh"
# shellcheck source=tests/lib/contrast.sh
source "$here/../lib/contrast.sh"
# shellcheck disable=SC2016  # read when the test fails
show_on_failure "kalkulyator's output" 'cat "$log"'
least=4.5
below=()

session_start
start_x_server 1600x1200  # room for the window's default size at scale 2
shot=$out/shot.png

# Measures area $2..$5 of $shot, named $1, and notes it if below $least.
measure() {
  local name=$1
  shift
  measure_contrast "$shot" "$@"
  printf 'scale %s %-20s %s on %s, %s:1\n' "$scale" "$name:" "$text" "$background" "$ratio"
  contrast_at_least "$least" || below+=("scale $scale $name $ratio:1")
}
pointer_away() { xdotool mousemove 1599 1199; }

captions=(7 8 9 / 4 5 6 '*' 1 2 3 - 0 C '=' +)  # in the order Tab goes through them
for scale in 1 2; do
  LC_ALL=ru_RU.UTF-8 QT_SCALE_FACTOR=$scale "$kalkulyator" >>"$log" 2>&1 &
  app=$!
  session_track "$app"
  window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
    fail "the window did not appear at scale $scale"
  xdotool windowfocus "$window"  # as a window manager does with a new window
  eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT in the screen's pixels
  keypad_height=$((keypad_logical_height * scale))
  keypad_top=$((HEIGHT - keypad_height))
  display_area="$((3 * scale)) $((keypad_top - 53 * scale + 18 * scale)) $((WIDTH - 6 * scale)) $((17 * scale))"
  pointer_away
  xdotool type --delay 20 123456789012
  expect_display 123456789012
  # At rest: the focus on the display, the pointer away from the window, the
  # keys typed no longer shown pressed (the window's picture holds still).
  wait_until 5 still || fail "the window's picture does not hold still"
  cp "$shot" "$out/scale-$scale-rest.png"
  declare -A rest=()
  # shellcheck disable=SC2086  # an area is four numbers
  for caption in "${captions[@]}"; do
    key_area "$caption"
    # shellcheck disable=SC2086
    rest[$caption]=$(area_digest "$shot" $area)
    # shellcheck disable=SC2086
    measure "key $caption rest" $area
  done
  # shellcheck disable=SC2086
  measure "display focused" $display_area
  # shellcheck disable=SC2086
  display_rest=$(area_digest "$shot" $display_area)

  # Under the pointer, then pressed: held, and let go away from the key, so
  # that it is not clicked.
  for caption in "${captions[@]}"; do
    key_area "$caption"
    # shellcheck disable=SC2086
    point_at_key ${cell[$caption]}
    # shellcheck disable=SC2086
    wait_until 5 changed_from "${rest[$caption]}" $area || fail "key $caption under the pointer is drawn as at rest"
    # shellcheck disable=SC2086
    measure "key $caption hover" $area
    # shellcheck disable=SC2086
    hover=$(area_digest "$shot" $area)
    xdotool mousedown 1
    # shellcheck disable=SC2086
    wait_until 5 changed_from "$hover" $area || fail "key $caption pressed is drawn as under the pointer"
    # shellcheck disable=SC2086
    measure "key $caption pressed" $area
    pointer_away
    xdotool mouseup 1
  done

  # Focused, by Tab from the display, with the pointer away; the display
  # then has no focus.
  for caption in "${captions[@]}"; do
    xdotool key Tab
    key_area "$caption"
    # shellcheck disable=SC2086
    wait_until 5 changed_from "${rest[$caption]}" $area || fail "key $caption focused is drawn as at rest"
    # shellcheck disable=SC2086
    measure "key $caption focused" $area
    [ "$caption" != 5 ] || cp "$shot" "$out/scale-$scale-focused-5.png"
  done
  # shellcheck disable=SC2086
  measure "display unfocused" $display_area
  # And selected: the focus back on the display (Tab past the last key),
  # everything selected.
  xdotool key Tab ctrl+a
  # shellcheck disable=SC2086
  wait_until 5 changed_from "$display_rest" $display_area || fail "the display's selection is not drawn"
  cp "$shot" "$out/scale-$scale-selected.png"
  # shellcheck disable=SC2086
  measure "display selected" $display_area
  stop_process "$app"
  session_forget "$app"
done

[ ${#below[@]} = 0 ] || fail "below $least:1: ${below[*]}"
echo "contrast: every key's caption at rest, under the pointer, pressed and focused, and the display's digits" \
  "unfocused, focused and selected, $least:1 or more at scale 1 and 2"
