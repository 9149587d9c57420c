// SPDX-License-Identifier: MIT
// The size lock on X11.
//
// Equal minimum and maximum sizes (or Motif hints without resizing) make
// window managers such as openbox and KWin take maximize away, so the
// window manager keeps its resize function and the size is held by the
// window's size increments instead: from a base of the locked size, in
// steps as large as the whole desktop, so no drag of the frame reaches the
// next step. Window managers do not apply increments to a maximized window,
// which therefore takes the whole screen. Should a window manager resize the
// window in its normal state anyway (a keyboard resize steps by a whole
// increment), the window goes back to its locked size.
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
