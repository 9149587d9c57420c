# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the display says, read as another program reads it: copied with
# Ctrl+C into the clipboard, read back with xclip on X11 and with wl-paste
# under Wayland (WAYLAND_DISPLAY set).

# shellcheck source=tests/lib/wait.sh
source "${BASH_SOURCE[0]%/*}/wait.sh"

# The clipboard's text, in `shown`; succeeds if it is $1.
shown=""
clipboard_is() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    shown=$(timeout 5 wl-paste --no-newline 2>/dev/null || true)
  else
    shown=$(xclip -o -selection clipboard 2>/dev/null || true)
  fi
  [ "$shown" = "$1" ]
}

# Copies the display with the keyboard; waits until the clipboard says $1
# (the program may be slow: sanitizers, a busy machine).
expect_display() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    xdotool key ctrl+c
  else
    xdotool key --clearmodifiers ctrl+c
  fi
  wait_until 5 clipboard_is "$1" || fail "the display says '$shown', not $1"
}
