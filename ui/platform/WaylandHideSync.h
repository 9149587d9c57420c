// SPDX-License-Identifier: MIT
// A window leaves the screen only after Qt has taken its last frame callback.
//
// Qt 6.4's Wayland plugin takes the compositor's "frame done" on a thread of
// its own, which destroys the callback there, while hiding a window destroys
// the same callback on the main thread without a lock. When the two meet (a
// menu closed just as its last frame is shown; likelier the busier the
// machine), the callback is destroyed twice and the program aborts in
// libwayland or dies of the corrupted heap. So on Wayland every window that
// is about to be hidden first waits (a frame, a quarter of a second at most)
// until no frame callback of it is pending.
//
// Seen with Qt 6.4.2 (Debian 12): a crash under mutter 43.8 as the gear
// menu closed, then reproduced under weston 10.0.1 by a stress program that
// closes a popup menu at every moment of its frames. Found from its
// backtrace (hide_helper -> QWaylandWindow::reset -> wl_proxy_unref's
// refcount assertion) and qtwayland 6.4.2's callbackListener against
// QWaylandWindow::reset(); the wayland_hide test shows the race without
// this. Kept for Qt 6.8.2 (Debian 13) too: no Qt release is known to have
// mended it, and the wait costs a frame. Not reproduced with Qt 6.11.2 under
// weston 16.0 (Debian testing): without the sync the stress program left no
// frame callback pending (0 of 201 surfaces), so there it seems unneeded;
// kept while Debian 12 and 13 need it.
#pragma once

#include <QObject>

class QWindow;

class TWaylandHideSync : public QObject {
  Q_OBJECT

 public:
  // Watches every window of the application from now on; does nothing off
  // Wayland.
  static void Install();

  // The longest a window waits for its frame callback: a compositor that
  // does not show the window (minimized, covered) may send none.
  static constexpr int kLongestWaitMs = 250;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  using QObject::QObject;
  void WindowVisibilityChanged(bool Visible);
};
