// SPDX-License-Identifier: MIT
// The size lock where no desktop takes part (Qt's offscreen platform, say):
// equal minimum and maximum sizes while the window is in its normal state,
// none while it is maximized or fullscreen.
#pragma once

#include <QObject>

#include "SizeLock.h"

class TPlainSizeLock : public QObject, public TSizeLock {
  Q_OBJECT

 public:
  explicit TPlainSizeLock(QWidget* Window);

  void SetLockedSize(const QSize& ContentSize) override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ApplySizeLimits();

  QWidget* FWindow;
  QSize FContentSize;  // empty while unlocked
};
