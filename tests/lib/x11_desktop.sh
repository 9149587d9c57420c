# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154  # session_dir: session.sh's
# A desktop on the session's X server: a window manager (openbox, GNOME's
# mutter or KDE's KWin), and what a user does with a window there: drag its
# frame, maximize and restore it the desktop's ways, read where it is.
# Call start_window_manager after session.sh's start_x_server and
# start_session_bus (and start_panels, for a desktop with panels).

# shellcheck source=tests/lib/session.sh
source "${BASH_SOURCE[0]%/*}/session.sh"

# KWin's keys (maximize) are KDE's global shortcuts, served by a daemon of
# their own: Plasma 5's is started by the session bus when KWin asks for it;
# Plasma 6's kglobalacceld has no bus activation, only the desktop session's
# autostart entry, so it is started here as that entry says.
start_kde_shortcuts() {
  grep -qs 'Name=org.kde.kglobalaccel$' /usr/share/dbus-1/services/*.service && return 0
  local daemon
  daemon=$(sed -n 's/^Exec=//p' /etc/xdg/autostart/kglobalacceld.desktop 2>/dev/null | head -1)
  [ -n "$daemon" ] && [ -x "$daemon" ] || fail "no KDE global shortcuts daemon (scripts/ensure-packages test)"
  QT_QPA_PLATFORM=xcb "$daemon" >"$session_dir/kglobalacceld.log" 2>&1 &
  session_track $!
  wait_until 10 sh -c "dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel | grep -q true" ||
    fail "kglobalacceld did not start: $(cat "$session_dir/kglobalacceld.log")"
}

# Shows a panel along the top of the screen and a dock along its left edge,
# as GNOME's top bar and a dock have them, each reserving its room; the
# window manager leaves windows the rest, the work area. $1 is the tests'
# dock_window program. Called before start_window_manager: a window manager
# takes on the windows already there as it starts (openbox, just started,
# may miss one mapped while it sets itself up).
start_panels() {
  local edge
  for edge in "top 32" "left 48"; do
    # shellcheck disable=SC2086  # an edge and a thickness
    "$1" $edge >"$session_dir/panel-${edge% *}" &
    session_track $!
    wait_until 10 test -s "$session_dir/panel-${edge% *}" || fail "the panel ($edge) did not show"
  done
  panels_work_area=48,32,976,736
}

# Starts the window manager $1 (sets `wm`), its output in $2 (`wm_log`);
# sets maximize_key and restore_key to the desktop's own keys, where its
# defaults have them.
start_window_manager() {
  wm=$1
  wm_log=$2
  [ "$wm" = kwin ] && start_kde_shortcuts
  case "$wm" in
    openbox) openbox --sm-disable >"$wm_log" 2>&1 & ;;
    # GNOME's settings from their defaults, none written.
    mutter) GSETTINGS_BACKEND=memory mutter --x11 --replace --sm-disable >"$wm_log" 2>&1 & ;;
    # Without compositing: Xvfb's software OpenGL only slows it down.
    kwin) KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb kwin_x11 --replace >"$wm_log" 2>&1 & ;;
    *) fail "unknown window manager $wm" ;;
  esac
  session_track $!
  local wm_pid=$!
  case "$wm" in
    mutter) maximize_key=super+Up restore_key=super+Down ;;
    kwin) maximize_key=super+Page_Up restore_key=super+Page_Up ;;
    *) maximize_key="" restore_key="" ;;
  esac
  # Ready once it has claimed the screen; a window manager that gave up
  # fails the test at once, with its log.
  wait_until 30 sh -c "kill -0 $wm_pid && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    ! kill -0 $wm_pid" && kill -0 "$wm_pid" 2>/dev/null ||
    fail "$wm did not start"
  # shellcheck disable=SC2016  # read when polled
  [ -z "${panels_work_area:-}" ] || wait_until 10 eval '[ "$(work_area)" = "$panels_work_area" ]' ||
    fail "$wm made the work area $(work_area) beside the panels, not $panels_work_area"
}

# X, Y, WIDTH, HEIGHT of window $1 on the screen (xdotool's own figures
# count the frame in twice under some window managers).
geometry() {
  eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)$/X=\1/p
    s/^ *Absolute upper-left Y: *\(-*[0-9]*\)$/Y=\1/p; s/^ *Width: *\([0-9]*\)$/WIDTH=\1/p
    s/^ *Height: *\([0-9]*\)$/HEIGHT=\1/p')"
}
size_of() { xwininfo -id "$1" | sed -n 's/^ *Width: *\([0-9]*\)$/\1/p; s/^ *Height: *\([0-9]*\)$/\1/p' | paste -sd x; }

# The window manager's frame around client $1: the top-level window that
# holds it.
frame_of() {
  local w=$1 tree
  while tree=$(xwininfo -id "$w" -tree) && ! grep -q 'Parent window id: .*(the root window)' <<<"$tree"; do
    w=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
  done
  echo "$w"
}

# X, Y, WIDTH, HEIGHT of the frame a user sees around client $1: the client
# and the decoration the window manager declares (_NET_FRAME_EXTENTS). The
# frame window itself can be larger: mutter draws invisible resize borders
# around the frame (mutter 43: 10 px at the sides and below, 8 above) and
# mutter 44 and later draw the decoration in a GTK 4 window that also holds
# the shadow, which falls further below than above (mutter 48: 14 px at the
# sides, 12 above, 17 below, so that window's middle lies 2 px below the
# frame's).
visible_frame() {
  local left right top bottom
  IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
  geometry "$1"
  X=$((X - left)) Y=$((Y - top)) WIDTH=$((WIDTH + left + right)) HEIGHT=$((HEIGHT + top + bottom))
}

# Whether the frame window around client $1, less the borders and shadow it
# declares as not the frame (_GTK_FRAME_EXTENTS, mutter 44 and later), is the
# frame visible_frame reads from the client: the program places itself by
# _NET_FRAME_EXTENTS, so the frame drawn on the screen is measured as well.
# Window managers that declare nothing (openbox, KWin, mutter 43) have
# nothing to compare. Sets DRAWN to the drawn frame (or says none is declared).
frames_agree() {
  local left="" right="" top="" bottom="" frame visible
  frame=$(frame_of "$1")
  IFS=', ' read -r left right top bottom < <(xprop -id "$frame" _GTK_FRAME_EXTENTS | sed -n 's/.*= //p') || true
  geometry "$frame"
  if [ -z "$left" ]; then
    DRAWN="none declared; its frame window is ${WIDTH}x${HEIGHT} at $X,$Y"
  else
    DRAWN="$((WIDTH - left - right))x$((HEIGHT - top - bottom)) at $((X + left)),$((Y + top))"
  fi
  visible_frame "$1"
  visible="${WIDTH}x${HEIGHT} at $X,$Y"
  [ -z "$left" ] || [ "$DRAWN" = "$visible" ]
}

# Whether window $1's _NET_WM_STATE has both maximized states, or neither.
is_maximized() { [ "$(xprop -id "$1" _NET_WM_STATE | grep -o 'MAXIMIZED_[HV][A-Z]*' | wc -l)" = 2 ]; }
is_normal() { ! xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED; }
allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //; s/_NET_WM_ACTION_//g; s/,//g'; }

# Drags the bottom-right corner of window $1's frame by $2 x $3 pixels
# (100 x 80 by default; less than 0 makes it smaller), as the desktop lets a
# user resize: the frame's corner, or with KWin's borderless Breeze frame
# the Meta key and the right button. The pauses pace the pointer as a hand
# would: a window manager takes a press without a motion before it as a
# click.
drag_frame() {
  local x y dx=${2:-100} dy=${3:-80}
  if [ "$wm" = kwin ]; then
    geometry "$1"
    x=$((X + WIDTH - 20)) y=$((Y + HEIGHT - 20))
    xdotool mousemove "$x" "$y" sleep 0.2 keydown super mousedown 3 sleep 0.2 mousemove $((x + dx / 2)) \
      $((y + dy / 2)) sleep 0.2 mousemove $((x + dx)) $((y + dy)) sleep 0.2 mouseup 3 keyup super
  else
    # The frame's own corner (openbox); where the frame window reaches past
    # the frame a user sees (mutter: invisible resize borders, a shadow), the
    # resize area just outside that frame.
    geometry "$(frame_of "$1")"
    x=$((X + WIDTH - 3)) y=$((Y + HEIGHT - 3))
    local frame_window_width=$WIDTH
    visible_frame "$1"
    if [ "$frame_window_width" -gt "$WIDTH" ]; then
      x=$((X + WIDTH + 2)) y=$((Y + HEIGHT + 2))
    fi
    xdotool mousemove "$x" "$y" sleep 0.2 mousedown 1 sleep 0.2 mousemove $((x + dx / 2)) $((y + dy / 2)) \
      sleep 0.2 mousemove $((x + dx)) $((y + dy)) sleep 0.2 mouseup 1
  fi
  # The window manager handles requests in order: once it has answered one
  # more, the drag is over.
  wmctrl -i -r "$1" -b add,above
  wait_until 10 sh -c "xprop -id $1 _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" || fail "$wm did not answer"
  wmctrl -i -r "$1" -b remove,above
}

# Double-clicks window $1's title bar, paced as a hand is: the pointer rests
# on the title before the clicks (mutter 48 draws the title bar in a client
# of its own, which must see the pointer come in first), and the click
# before, on any title, is over. A click within the double-click time of the
# one before counts on from it: mutter 48's title bars (GTK 4) took a
# double-click that came 0.28 s after the one that maximized the window as
# the third and fourth clicks of one, and did nothing (Debian 13.8), as they
# do for a person who clicks that fast.
title_clicked_at=0
double_click_title() {
  local top
  wait_until 5 double_click_over || fail "the click before is not over"
  geometry "$1"
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3)
  xdotool mousemove $((X + WIDTH / 2)) $((Y - top / 2)) sleep 0.2 click --repeat 2 --delay 60 1
  title_clicked_at=$(date +%s%3N)
}
# Whether the desktop's double-click time has passed since the last click
# on a title: GNOME's setting, whose default is GTK's own (400 ms).
double_click_ms=$(gsettings get org.gnome.desktop.peripherals.mouse double-click 2>/dev/null | grep -o '[0-9]*$' ||
  echo 400)
double_click_over() { [ $(($(date +%s%3N) - title_clicked_at)) -gt "$double_click_ms" ]; }

# Maximizes window $1 the desktop's way $2: title (a double-click on the
# title bar), key (the desktop's own shortcut) or ewmh (what a task bar
# asks); restores it the same way.
maximize() {
  change_maximized "$1" "$2" add "$maximize_key"
  wait_until 10 is_maximized "$1" || fail "$wm did not maximize the window ($2)"
  local room
  room=$(work_area | cut -d, -f3)
  wait_until 10 sh -c "[ \$(xwininfo -id $1 | sed -n 's/^ *Width: *//p') -gt $((room - 100)) ]" ||
    fail "the maximized window is $(size_of "$1") ($2), the work area $(work_area)"
}
restore() {
  change_maximized "$1" "$2" remove "$restore_key"
  wait_until 10 is_normal "$1" || fail "$wm did not restore the window ($2)"
}
# Asks for window $1's maximized state to be added or removed ($3) the way
# $2, where the desktop's key for it is $4.
change_maximized() {
  case "$2" in
    title) double_click_title "$1" ;;
    key) xdotool key --clearmodifiers "$4" ;;
    ewmh) wmctrl -i -r "$1" -b "$3,maximized_vert,maximized_horz" ;;
  esac
}

# The work area: x,y,width,height of the first desktop's, or of the whole
# screen where the window manager names none (KWin without panels).
work_area() {
  xprop -root _NET_WORKAREA | sed -n 's/^_NET_WORKAREA([A-Z]*) = //p' | cut -d, -f1-4 | tr -d ' ' | grep . ||
    xwininfo -root | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -sd, | sed 's/^/0,0,/'
}

# Whether the frame of window $1 is centred on the work area, as drawn (to
# half a pixel: an odd size leaves an odd room to share). Sets X, Y, WIDTH,
# HEIGHT to the frame's.
centred_in_work_area() {
  local left top width height
  frames_agree "$1" || return 1
  visible_frame "$1"
  IFS=, read -r left top width height <<<"$(work_area)"
  [ $((2 * (X - left) + WIDTH - width)) -ge -1 ] && [ $((2 * (X - left) + WIDTH - width)) -le 1 ] &&
    [ $((2 * (Y - top) + HEIGHT - height)) -ge -1 ] && [ $((2 * (Y - top) + HEIGHT - height)) -le 1 ]
}

# Whether the frame of window $1 covers the work area exactly: a window
# manager that keeps to the size increments even when it maximizes (KWin)
# must land on it to the pixel.
fills_work_area() {
  frames_agree "$1" || return 1
  visible_frame "$1"
  [ "$X,$Y,$WIDTH,$HEIGHT" = "$(work_area)" ]
}
