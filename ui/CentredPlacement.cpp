// SPDX-License-Identifier: MIT
#include "CentredPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void TCentredPlacement::Centre(QWidget* Window) { (new TCentredPlacement(Window, nullptr, false))->Place(); }

void TCentredPlacement::KeepCentred(QWidget* Window, const QScreen* Screen) {
  (new TCentredPlacement(Window, Screen, true))->Place();
}

TCentredPlacement::TCentredPlacement(QWidget* Window, const QScreen* Screen, bool OnEveryResize)
    : QObject(Window), FWindow(Window), FScreen(Screen), FOnEveryResize(OnEveryResize) {
  FWindow->installEventFilter(this);
}

void TCentredPlacement::Place() {
  const QScreen* Screen = FScreen ? FScreen : FWindow->screen();
  if (!Screen) return;
  // Centred, but never with its top-left corner off a small screen. A
  // window's position is its frame's.
  const QRect Available = Screen->availableGeometry();
  const QSize Frame = FWindow->frameGeometry().size();
  const QPoint Centred = Available.center() - QPoint(Frame.width() / 2, Frame.height() / 2);
  FWindow->move(std::max(Centred.x(), Available.left()), std::max(Centred.y(), Available.top()));
}

bool TCentredPlacement::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FWindow) return QObject::eventFilter(Watched, Event);
  if (FOnEveryResize) {
    if (Event->type() == QEvent::Resize) Place();
  } else if (Event->type() == QEvent::Move && FWindow->isVisible() &&
             FWindow->frameGeometry().size() != FWindow->size()) {
    // The window manager tells the window where its contents went inside the
    // new frame; from then on the frame's size is known.
    FWindow->removeEventFilter(this);
    Place();
    deleteLater();
  }
  return QObject::eventFilter(Watched, Event);
}
