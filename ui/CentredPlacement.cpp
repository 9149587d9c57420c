// SPDX-License-Identifier: MIT
#include "CentredPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void TCentredPlacement::Centre(QWidget* Window) { (new TCentredPlacement(Window))->Place(); }

TCentredPlacement::TCentredPlacement(QWidget* Window) : QObject(Window), FWindow(Window) {
  FWindow->installEventFilter(this);
}

void TCentredPlacement::Place() {
  const QScreen* Screen = FWindow->screen();
  if (!Screen) return;
  // Centred, but never with its top-left corner off a small screen. A
  // window's position is its frame's.
  const QRect Available = Screen->availableGeometry();
  const QSize Frame = FWindow->frameGeometry().size();
  const QPoint Centred = Available.center() - QPoint(Frame.width() / 2, Frame.height() / 2);
  FWindow->move(std::max(Centred.x(), Available.left()), std::max(Centred.y(), Available.top()));
}

bool TCentredPlacement::eventFilter(QObject* Watched, QEvent* Event) {
  // The window manager tells the window where its contents went inside the
  // new frame; from then on the frame's size is known.
  if (Watched == FWindow && Event->type() == QEvent::Move && FWindow->isVisible() &&
      FWindow->frameGeometry().size() != FWindow->size()) {
    FWindow->removeEventFilter(this);
    Place();
    deleteLater();
  }
  return QObject::eventFilter(Watched, Event);
}
