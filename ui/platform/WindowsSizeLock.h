// SPDX-License-Identifier: MIT
// The size lock on Windows.
//
// Windows takes the sizing loop's limits from the window's minimum and
// maximum sizes, and a maximize within them leaves a window with equal ones
// at its old size. So the limits stay open, and the frame loses its sizing
// border instead (WS_THICKFRAME) while it keeps the maximize button: the
// frame of a dialog that cannot be resized but can be maximized.
//
// Seen with Qt 6.4.2 under Wine 8 (Debian 12): the window test's probe reads
// the sizing border, the title bar's buttons and the maximized size.
#pragma once

#include <QObject>

#include "SizeLock.h"

class TWindowsSizeLock : public QObject, public TSizeLock {
  Q_OBJECT

 public:
  explicit TWindowsSizeLock(QWidget* Window);

  void SetLockedSize(const QSize& ContentSize) override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SetSizingBorder(bool Sizing);
  void HoldSize();

  QWidget* FWindow;
  QSize FContentSize;  // empty while unlocked
  bool FHoldPending = false;
};
