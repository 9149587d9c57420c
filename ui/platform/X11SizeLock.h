// SPDX-License-Identifier: MIT
// The size lock on X11.
//
// Equal minimum and maximum sizes (or Motif hints without resizing) make
// window managers such as openbox and KWin take maximize away, so the
// window manager keeps its resize function and the size is held by the
// window's size increments instead: from a base of the locked size, in one
// step to the size of the whole work area, which no drag of the frame from
// where the window stands reaches. openbox and mutter do not apply
// increments to a maximized window; KWin does, and its maximized size is
// exactly one step. Should a window manager resize the window in its normal
// state anyway (a keyboard resize steps by a whole increment), the window
// goes back to its locked size.
//
// Seen under openbox 3.6.1, mutter 43.8 and KWin 5.27.5 (Debian 12), and
// mutter 48.7 and KWin 6.3.6 (Debian 13): the end-to-end tests drag,
// maximize and restore the locked window under each and read its hints.
// mutter 50 (Debian testing) is no X11 window manager any more; openbox and
// KWin 6.7.4 there are not yet checked: the end-to-end tests stop before, at
// the gear menu (scripts/tests-not-yet).
#pragma once

#include <QObject>

#include "SizeLock.h"

class TX11SizeLock : public QObject, public TSizeLock {
  Q_OBJECT

 public:
  // Whether the program runs on X11.
  static bool IsAvailable();

  explicit TX11SizeLock(QWidget* Window);

  void SetLockedSize(const QSize& ContentSize) override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SendSizeHints();
  void HoldSize();

  QWidget* FWindow;
  QSize FContentSize;  // empty while unlocked
  bool FHoldPending = false;
};
