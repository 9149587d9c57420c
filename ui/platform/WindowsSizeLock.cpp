// SPDX-License-Identifier: MIT
#include "WindowsSizeLock.h"

#include <windows.h>

#include <QEvent>
#include <QTimer>
#include <QWidget>

TWindowsSizeLock::TWindowsSizeLock(QWidget* Window) : QObject(Window), FWindow(Window) {
  FWindow->installEventFilter(this);
}

void TWindowsSizeLock::SetLockedSize(const QSize& ContentSize) {
  FContentSize = ContentSize;
  SetSizingBorder(FContentSize.isEmpty());
  HoldSize();
}

bool TWindowsSizeLock::eventFilter(QObject* Watched, QEvent* Event) {
  // Restored from maximized, the frame's new border around the old outer
  // size: the locked size again. The new size may arrive before the new
  // state, so both are looked at once they have arrived.
  if (Watched == FWindow && (Event->type() == QEvent::Resize || Event->type() == QEvent::WindowStateChange) &&
      !FContentSize.isEmpty() && !FHoldPending) {
    FHoldPending = true;
    QTimer::singleShot(0, this, &TWindowsSizeLock::HoldSize);
  }
  return QObject::eventFilter(Watched, Event);
}

void TWindowsSizeLock::SetSizingBorder(bool Sizing) {
  const auto Window = reinterpret_cast<HWND>(FWindow->winId());
  const LONG_PTR Style = GetWindowLongPtrW(Window, GWL_STYLE);
  const LONG_PTR NewStyle = Sizing ? Style | WS_THICKFRAME : Style & ~LONG_PTR(WS_THICKFRAME);
  if (NewStyle == Style) return;
  SetWindowLongPtrW(Window, GWL_STYLE, NewStyle | WS_MAXIMIZEBOX);
  // The frame is drawn anew, around contents of the same size.
  SetWindowPos(
      Window, nullptr, 0, 0, 0, 0,
      SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TWindowsSizeLock::HoldSize() {
  FHoldPending = false;
  if (FContentSize.isEmpty() || FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen) ||
      FWindow->size() == FContentSize)
    return;
  FWindow->resize(FContentSize);
}
