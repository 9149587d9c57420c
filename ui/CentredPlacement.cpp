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
  // window's position is its frame's. The room left over is halved, not the
  // sizes: QRect::center() lies half a pixel up and left of the true centre
  // of an even-sized area, which put the frame a whole pixel off it.
  const QRect Available = Screen->availableGeometry();
  FPlacedFrame = FWindow->frameGeometry().size();
  const QSize Room = Available.size() - FPlacedFrame;
  FWindow->move(Available.left() + std::max(Room.width() / 2, 0),
                Available.top() + std::max(Room.height() / 2, 0));
}

bool TCentredPlacement::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != FWindow) return QObject::eventFilter(Watched, Event);
  if (FOnEveryResize) {
    // Its frame is known only once the window manager has framed it, and
    // Qt tells that with the move of its contents into the frame.
    if (Event->type() == QEvent::Resize ||
        (Event->type() == QEvent::Move && FWindow->frameGeometry().size() != FPlacedFrame))
      Place();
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
