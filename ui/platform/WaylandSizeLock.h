// SPDX-License-Identifier: MIT
// The size lock on Wayland.
//
// Qt holds a fixed size by clamping every size the compositor configures,
// before the program hears of a new window state: a maximize or fullscreen
// from the compositor would be answered with the locked size, and the
// compositor may end the connection over the mismatch. So on Wayland Qt is
// not asked to hold the size. The compositor is told the locked size as the
// window's minimum, measured as the window geometry it sees (Qt's own title
// bar and frame included), and no maximum: equal minimum and maximum sizes
// would make compositors refuse to maximize. A window in the normal state may
// stay smaller than the size the compositor offers, so a frame dragged
// larger (or a compositor that ignores the minimum while dragging) gets the
// locked size back. Maximized or fullscreen, the window takes the size it is
// given.
//
// Seen with Qt 6.4.2 (Debian 12): weston 10.0.1 ended the connection when a
// locked window answered its maximize with the locked size; KWin 5.27.5
// dropped maximize, or the close button after unlocking, with equal minimum
// and maximum; mutter 43.8 logged "Invalid window geometry" for a commit of
// our own before Qt's first frame. Found in the protocol log and the
// compositors' logs of the Wayland end-to-end tests, which run under each.
// Still needed with Qt 6.11.2 and weston 16.0 (Debian testing), which ends
// the connection over a maximized window answered with the locked size
// ("xdg_surface geometry (306 x 455) does not match the configured maximized
// state"): Qt 6.11 tells of the maximized state after the new size, so the
// size is held only once the whole configure is through. The same held
// under KWin 6.7.4 there: its maximize button took the locked size before
// (the Wayland KWin test); mutter 50.5 not yet checked.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWindow>

#include "SizeLock.h"

class QWidget;

class TWaylandSizeLock : public QObject, public TSizeLock {
  Q_OBJECT

 public:
  // Whether the program runs on Wayland with this lock built in.
  static bool IsAvailable();

  explicit TWaylandSizeLock(QWidget* Window);

  // Locks the window at the given size of its contents (the window's own
  // size, without the frame), or unlocks it with an empty size.
  void SetLockedSize(const QSize& ContentSize) override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void WatchWindow();
  void SendSizeHints();
  void HoldSize();

  QWidget* FWindow;
  QPointer<QWindow> FHandle;  // the platform window, once shown
  QSize FContentSize;         // empty while unlocked
  Qt::WindowStates FCompositorStates = Qt::WindowNoState;
};
