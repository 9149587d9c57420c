// SPDX-License-Identifier: MIT
#include "X11SizeLock.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

bool TX11SizeLock::IsAvailable() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

TX11SizeLock::TX11SizeLock(QWidget* Window) : QObject(Window), FWindow(Window) {
  FWindow->installEventFilter(this);
}

void TX11SizeLock::SetLockedSize(const QSize& ContentSize) {
  FContentSize = ContentSize;
  // The hints first: a window manager measures the new size against them.
  SendSizeHints();
  if (!FContentSize.isEmpty() && !(FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    FWindow->resize(FContentSize);
}

bool TX11SizeLock::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FWindow && Event->type() == QEvent::Resize && !FContentSize.isEmpty() && !FHoldPending) {
    // A window manager that maximizes the window may send the new size
    // before the new state: look again once both have arrived.
    FHoldPending = true;
    QTimer::singleShot(0, this, &TX11SizeLock::HoldSize);
  }
  return QObject::eventFilter(Watched, Event);
}

void TX11SizeLock::SendSizeHints() {
  if (FContentSize.isEmpty()) {
    FWindow->setSizeIncrement(0, 0);
    FWindow->setBaseSize(0, 0);
    FWindow->setMinimumSize(0, 0);  // the layout's own minimum again
    return;
  }
  // One step is the room from the locked size to the whole work area,
  // frame included: a drag cannot take the frame that far from the middle
  // of the screen, and KWin, which keeps to the steps even when it
  // maximizes, lands on the maximized size exactly.
  const QScreen* Screen = FWindow->screen();
  const QSize WorkArea = Screen ? Screen->availableGeometry().size() : QSize(16384, 16384);
  const QSize Frame = FWindow->frameGeometry().size() - FWindow->size();
  const QSize Room = WorkArea - Frame - FContentSize;
  FWindow->setMinimumSize(FContentSize);
  FWindow->setBaseSize(FContentSize);
  // A window as large as the screen has no room to grow: any step is too far.
  FWindow->setSizeIncrement(Room.width() > 0 ? Room.width() : WorkArea.width(),
                            Room.height() > 0 ? Room.height() : WorkArea.height());
}

void TX11SizeLock::HoldSize() {
  FHoldPending = false;
  if (FContentSize.isEmpty() || FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  if (FWindow->size() != FContentSize) FWindow->resize(FContentSize);
}
