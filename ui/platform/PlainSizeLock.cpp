// SPDX-License-Identifier: MIT
#include "PlainSizeLock.h"

#include <QEvent>
#include <QWidget>

TPlainSizeLock::TPlainSizeLock(QWidget* Window) : QObject(Window), FWindow(Window) {
  FWindow->installEventFilter(this);
}

void TPlainSizeLock::SetLockedSize(const QSize& ContentSize) {
  FContentSize = ContentSize;
  ApplySizeLimits();
}

bool TPlainSizeLock::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FWindow && Event->type() == QEvent::WindowStateChange) ApplySizeLimits();
  return QObject::eventFilter(Watched, Event);
}

void TPlainSizeLock::ApplySizeLimits() {
  // Maximized, even a locked window follows the screen; restored, the lock
  // holds again at the size it was locked at.
  if (!FContentSize.isEmpty() && !FWindow->isMaximized() && !FWindow->isFullScreen()) {
    FWindow->setFixedSize(FContentSize);
  } else {
    FWindow->setMinimumSize(0, 0);
    FWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}
