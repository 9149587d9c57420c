#!/bin/bash
# SPDX-License-Identifier: MIT
# End to end under the compositors of the GNOME and KDE desktops: the
# calculator as a native Wayland client of mutter (Qt draws the title bar)
# or of KWin (KWin draws it, with the Breeze decoration), each nested in a
# private Xvfb with a private session bus. The size lock, maximizing by the
# desktop's own means, the title bar's buttons, the message box and the exit.
# Usage: desktop_wayland_test.sh mutter|kwin KALKULYATOR OUTPUT_DIR
# Conditions are handed to wait_until as strings for eval, read when polled.
# shellcheck disable=SC2016,SC2034
set -euo pipefail

desktop=$1
kalkulyator=$2
out=$3
# shellcheck source=tests/lib/wayland.sh
source "$(dirname "$0")/../lib/wayland.sh"

compositor=$desktop
[ "$desktop" = kwin ] && compositor=kwin_wayland
if ! command -v "$compositor" >/dev/null; then
  echo "SKIP: $compositor is not installed (scripts/ensure-packages test installs it)"
  exit 77
fi

start_x_server 1400x900  # the compositor shows a 1280 x 800 screen at its top-left corner
start_session_bus
export WAYLAND_DISPLAY=kalkulyator-$desktop
compositor_log=$out/$desktop.log
case "$desktop" in
  mutter)
    MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x800 mutter --nested --wayland --no-x11 --wayland-display="$WAYLAND_DISPLAY" \
      >"$compositor_log" 2>&1 &
    session_track $!
    # Qt draws the title bar: 30 pixels, the buttons 18 wide from the right.
    title_height=30 close_button=17 maximize_button=40
    maximize_keys=super+Up restore_keys=super+Down
    # Warnings about clients, such as a window geometry without a buffer.
    log_warnings='invalid|xdg_|wl_surface|protocol|client'
    ;;
  kwin)
    # /usr/bin/kwin_wayland carries a file capability that a container may
    # refuse to run: a plain copy of it does the same without.
    cp /usr/bin/kwin_wayland "$session_dir/kwin_wayland"
    "$session_dir/kwin_wayland" --x11-display "$DISPLAY" --socket "$WAYLAND_DISPLAY" --width 1280 \
      --height 800 --no-lockscreen >"$compositor_log" 2>&1 &
    session_track $!
    title_height="" close_button="" maximize_button=""  # read from the screen
    maximize_keys=super+Prior restore_keys=super+Prior
    log_warnings='invalid|xdg_|wl_surface|protocol|kalkulyator'
    ;;
  *) fail "unknown desktop $desktop" ;;
esac
wait_for_compositor "$desktop"
# The screen before the program, for frame_box: mutter draws a blue
# background, KWin leaves it black; the compositor has drawn it once two
# screenshots agree.
rest_pointer
screenshot empty
settled() {
  screenshot empty2
  if [ "$desktop" = mutter ] && [ "$(convert "$out/empty2.png" -format '%[fx:p{640,400}.b]' info:)" = 0 ]; then
    return 1
  fi
  compare -metric AE "$out/empty.png" "$out/empty2.png" /dev/null 2>/dev/null && return 0
  mv "$out/empty2.png" "$out/empty.png"
  return 1
}
wait_until 10 settled || fail "$desktop never settled"

start_app 1
expect_clean_compositor_log "$log_warnings"  # at start already
grep -q "xdg_toplevel@$main_toplevel\.set_title(\"Калькулятор\")" "$log" || fail "no title"
grep -q "xdg_toplevel@$main_toplevel\.set_app_id(\"org.kalkulyator.Kalkulyator\")" "$log" || fail "no app_id"
committed_size
start_w=$GW start_h=$GH
# Where the compositor draws the frame, it is that much larger: a title bar,
# and a border as the desktop draws it (none in KWin 5's Breeze, 1 px in
# KWin 6's). Read from the screen once, then kept.
wait_until 5 eval 'frame_box start && [ "$FW" -ge "$GW" ] && [ "$FW" -le $((GW + 8)) ]' ||
  fail "the window is not on the screen"
border_w=$((FW - GW)) title_bar=$((FH - GH))

# Waits until the screen shows the window at its committed size; sets FX FY
# FW FH. The frame is drawn a moment after a commit.
# A maximized window has no border (KWin 6): neither at its sides nor below.
frame_shows_commit() {
  committed_size && frame_box "$@" || return 1
  local wider=$border_w higher=$title_bar
  [ "$GW" -ge 1280 ] && wider=0 higher=$((title_bar - border_w / 2))
  [ "$FW x $FH" = "$((GW + wider)) x $((GH + higher))" ]
}
expect_frame() { wait_until 5 frame_shows_commit "$@" || fail "the screen shows $FW x $FH, the program $GW x $GH"; }

# Sets CX CY to the top-left corner of the program's own contents (its menu
# bar), below and inside the title bar and frame, whoever draws them.
contents_origin() {
  if [ -n "$title_height" ]; then
    CX=$((FX + 3)) CY=$((FY + title_height))
  else
    local border=$(((FW - GW) / 2))
    CX=$((FX + border)) CY=$((FY + FH - GH - border))
  fi
}
contents_origin
focus_display() { xdotool mousemove $((CX + 150)) $((CY + 48)) click 1; }
open_gear_menu() { open_gear_menu_at $((CX + 22)) $((CY + 10)); }

# Drags the frame's bottom-right corner by $1,$2 and waits until the program
# has answered the compositor's last configure; sets GW GH.
drag_corner() {
  local before x y
  expect_frame
  x=$((FX + FW - 2)) y=$((FY + FH - 2))
  [ -z "$title_height" ] && x=$((x + 4)) y=$((y + 4))  # KWin's resize area lies outside the frame
  drag_frame "$x" "$y" "$1" "$2"
  # mutter and KWin configure the window once more when the drag ends.
  wait_configured_after "$drag_end"
}

# --- Title-bar buttons ---------------------------------------------------------

# Sets BUTTONS to the centres of the title bar's buttons, counted from the
# frame's right edge, and saves each button's picture as $1-button-N.png.
# Where Qt draws the title bar they are at fixed places; KWin's are read
# from the screen: the columns with ink in the title bar's right end.
read_title_buttons() {
  expect_frame "$1"
  contents_origin
  if [ -n "$title_height" ]; then
    BUTTONS="63 $maximize_button $close_button"
  else
    BUTTONS=$(convert "$out/$1.png" -crop "96x$((CY - FY - 6))+$((FX + FW - 96))+$((FY + 3))" +repage \
      -colorspace Gray -threshold 45% -negate -scale 96x1\! -threshold 0 txt:- 2>/dev/null |
      awk -F'[,:]' 'NR > 1 { ink = ($0 ~ /white|#FFFFFF/) }
                    ink && !in_button { start = $1; in_button = 1 }
                    !ink && in_button { print 96 - int((start + $1) / 2); in_button = 0 }' | sort -rn | tr '\n' ' ')
  fi
  # Counted from the window's own right edge: a maximized frame loses its
  # side border (KWin 6).
  local side=$(((FW - GW) / 2)) n=0 right
  BUTTONS=$(for right in $BUTTONS; do printf '%s ' $((right - side)); done)
  for right in $BUTTONS; do
    n=$((n + 1))
    # In black and white: Qt draws an inactive title bar's buttons grey.
    convert "$out/$1.png" -crop "20x20+$((FX + FW - side - right - 10))+$((FY + (CY - FY) / 2 - 10))" +repage \
      -colorspace Gray -threshold 85% "$out/$1-button-$n.png"
  done
}

# Fails unless the title bar shows the buttons it showed in state $2
# (start, or maximized with its restore button), each drawn as then. The
# screen may lag a moment behind a closing menu.
buttons_match() {
  read_title_buttons "$1"
  [ "$BUTTONS" = "$start_buttons" ] || { mismatch="the buttons are at '$BUTTONS', at start '$start_buttons'"; return 1; }
  local n
  for n in 1 2 3; do
    compare -metric AE -fuzz 10% "$out/$2-button-$n.png" "$out/$1-button-$n.png" /dev/null 2>/dev/null ||
      { mismatch="button $n looks different from $2 (see $out/$1-button-$n.png)"; return 1; }
  done
}
expect_buttons() {
  wait_until 2 buttons_match "$@" || fail "after $1 the title bar differs: $mismatch"
}

# Clicks the title bar's button number $1 (1 is the leftmost).
click_title_button() {
  expect_frame
  contents_origin
  local right
  right=$(cut -d' ' -f"$1" <<<"$BUTTONS")
  xdotool mousemove $((FX + FW - (FW - GW) / 2 - right)) $((FY + (CY - FY) / 2)) click 1
}

read_title_buttons start
start_buttons=$BUTTONS
[ "$(wc -w <<<"$start_buttons")" = 3 ] || fail "the title bar shows buttons at '$start_buttons', not minimize, maximize and close"

# --- Keys and the clipboard ------------------------------------------------------

focus_display
xdotool key 1 slash 3 Return
expect_display 0.333333333333333

# --- The size lock ------------------------------------------------------------------

drag_corner 100 60
[ "$GW x $GH" = "$((start_w + 100)) x $((start_h + 60))" ] || fail "unlocked, a drag by 100,60 gave $GW x $GH"
# Locked at the dragged size: the compositor is asked for that as the
# smallest window geometry, and no largest.
locked="$GW x $GH"
focus_display
open_gear_menu
xdotool key Down Return  # "Закрепить размер окна"
wait_until 5 eval '[ "$(last_request set_min_size)" = "($GW, $GH)" ]' || fail "locked, but the minimum is $(last_request set_min_size)"
[ "$(last_request set_max_size)" = "(0, 0)" ] || fail "locked with a maximum $(last_request set_max_size)"
wait_until 5 answered_last_configure
expect_buttons locked start
for drag in "120 80" "-80 -50"; do
  # shellcheck disable=SC2086
  drag_corner $drag
  [ "$GW x $GH" = "$locked" ] || fail "locked, a drag by $drag gave $GW x $GH"
  expect_frame
done

# --- Maximized while locked, by the desktop's own means ---------------------------

# Waits for the window to be maximized: the screen's size, the keypad with it.
# The count in $1 may have been read just before a configure that only ends
# the drag or the restore before it (mutter sends one that changes the state
# alone): the maximize is the configure that brings the screen's size.
expect_maximized() {
  local seen=$1
  wait_configured_after "$seen"
  for _ in 1 2 3; do
    { [ "$GW" -lt 1200 ] || [ "$GH" -lt 700 ]; } || break
    seen=$(configures)
    wait_until 5 eval '[ "$(configures)" -gt "$seen" ]' || break
    wait_until 10 answered_last_configure || fail "no frame after the configure"
    committed_size
  done
  if [ "$GW" -lt 1200 ] || [ "$GH" -lt 700 ]; then fail "$2 gave $GW x $GH, not the screen"; fi
  expect_frame
  [ "$FW" -ge 1200 ] || fail "$2: the screen shows $FW x $FH"
}
expect_restored() {
  wait_configured_after "$1"
  [ "$GW x $GH" = "$locked" ] || fail "$2 gave $GW x $GH, not the locked $locked"
  expect_frame
}

before=$(configures)
click_title_button 2
expect_maximized "$before" "the maximize button"
read_title_buttons maximized
[ "$BUTTONS" = "$start_buttons" ] || fail "maximized, the title bar's buttons are at '$BUTTONS', not '$start_buttons'"
for n in 1 3; do
  compare -metric AE -fuzz 10% "$out/start-button-$n.png" "$out/maximized-button-$n.png" /dev/null 2>/dev/null ||
    fail "maximized, title-bar button $n looks different"
done
focus_display
xdotool key Escape 9 asterisk 9 Return
expect_display 81
before=$(configures)
click_title_button 2
expect_restored "$before" "the restore button"
expect_buttons restored start
before=$(configures)
xdotool key "$maximize_keys"
expect_maximized "$before" "$maximize_keys"
before=$(configures)
xdotool key "$restore_keys"
expect_restored "$before" "$restore_keys"
if [ -z "$title_height" ]; then  # KWin maximizes on a double click on the title
  before=$(configures)
  xdotool mousemove $((FX + 40)) $((FY + title_bar / 2)) click --repeat 2 --delay 80 1
  expect_maximized "$before" "a double click on the title"
  before=$(configures)
  xdotool mousemove $((FX + 40)) $((FY + title_bar / 2)) click --repeat 2 --delay 80 1
  expect_restored "$before" "a double click on the title"
fi

# --- Unlocked while maximized, locked while maximized -------------------------------

before=$(configures)
click_title_button 2
expect_maximized "$before" "the maximize button"
contents_origin
open_gear_menu
xdotool key Down Return  # unlocks
wait_until 5 eval '[ "$(last_request set_min_size)" != "(${locked/ x /, })" ]' || fail "not unlocked while maximized"
expect_buttons unlocked-maximized maximized
open_gear_menu
xdotool key Down Return  # locks again, at the size it is restored to
wait_until 5 eval '[ "$(last_request set_min_size)" = "(${locked/ x /, })" ]' ||
  fail "locked while maximized at $(last_request set_min_size), not $locked"
expect_buttons locked-maximized maximized
before=$(configures)
click_title_button 2
expect_restored "$before" "the restore button after locking while maximized"
expect_buttons locked-restored start
drag_corner 90 40
[ "$GW x $GH" = "$locked" ] || fail "locked while maximized, then restored, a drag gave $GW x $GH"

# Unlocked: the frame is dragged to a new size again.
open_gear_menu
xdotool key Down Return
drag_corner 30 20
[ "$GW x $GH" != "$locked" ] || fail "unlocked, a drag left the window at $GW x $GH"
expect_buttons unlocked start

# --- The default size, locked ----------------------------------------------------------

open_gear_menu
xdotool key Down Down Return  # "Размер окна по умолчанию"
locked="$start_w x $start_h"
wait_until 5 eval 'answered_last_configure && committed_size && [ "$GW x $GH" = "$locked" ]' ||
  fail "the default size is $GW x $GH, not $locked"
drag_corner 70 70
[ "$GW x $GH" = "$locked" ] || fail "at the default size, a drag gave $GW x $GH"
before=$(configures)
xdotool key "$maximize_keys"
expect_maximized "$before" "$maximize_keys at the default size"
before=$(configures)
xdotool key "$restore_keys"
expect_restored "$before" "$restore_keys at the default size"
expect_buttons default-size start

# --- The message box ---------------------------------------------------------------------

focus_display
expect_message_box
box_shown() {
  screenshot division-by-zero
  ! compare -metric AE "$out/frame.png" "$out/division-by-zero.png" /dev/null 2>/dev/null
}
wait_until 5 box_shown || fail "the message box is not on the screen"
# Its title, whole, read from the screen by OCR (the window's own title is
# Cyrillic, so only the box's can read so).
box_title_reads() {
  screenshot division-by-zero
  convert "$out/division-by-zero.png" -crop 1280x800+0+0 +repage -colorspace Gray -resize 200% "$out/box-ocr.png"
  box_title=$(tesseract "$out/box-ocr.png" - --psm 11 2>/dev/null | tr '\n' ' ')
  grep -qw kalkulyator <<<"$box_title"
}
wait_until 3 box_title_reads || fail "no whole title 'kalkulyator' on the screen: '$box_title'"
xdotool key Return
wait_until 5 grep -q "xdg_toplevel@$box\.destroy()" "$log" || fail "the message box did not close"
xdotool key Escape 8 plus 1 Return
expect_display 9

# --- The close button ends the program ----------------------------------------------------

click_title_button 3
expect_app_exit "the close button"
expect_clean_compositor_log "$log_warnings"
echo "$desktop (Wayland): title and app_id, keys and clipboard, the lock held against drags, maximized and" \
  "restored by button, keys and title while locked, locked and unlocked while maximized, the default size," \
  "the title bar's buttons unchanged throughout, the message box, the close button, a clean log"
