// SPDX-License-Identifier: MIT
#include "WaylandRefusedPopup.h"

#include <QCoreApplication>
#include <QEvent>

#include "WaylandNative.h"

#if KALKULYATOR_HAS_WAYLAND
#include <qpa/qplatformwindow.h>
#endif

void TWaylandRefusedPopup::Install() {
  if (!RunsOnWayland() || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(new TWaylandRefusedPopup(QCoreApplication::instance()));
}

bool TWaylandRefusedPopup::eventFilter(QObject* Watched, QEvent* Event) {
  if (!Watched->isWindowType()) return false;
  auto* Window = static_cast<QWindow*>(Watched);
  // The compositor's close of a menu that was never configured (never
  // exposed) is the refusal; a menu dismissed later (a click elsewhere) has
  // been on the screen. It is shown again once the events that came with the
  // refusal are through: when the compositor ended the whole menu, the menu
  // it opened from has closed it by then.
  if (Event->type() == QEvent::Close && Event->spontaneous() && Window->type() == Qt::Popup &&
      Window->isVisible() && !Window->isExposed() && Window != FShownAgain) {
    QMetaObject::invokeMethod(
        this, [this, Refused = QPointer<QWindow>(Window)] { ShowAgain(Refused); }, Qt::QueuedConnection);
    return true;
  }
  // Qt reports the pointer as leaving a grabbing menu that goes; the menu
  // would forget its chosen item.
  if (Event->type() == QEvent::Leave && Window == FLeaving) {
    FLeaving = nullptr;
    return true;
  }
  return false;
}

void TWaylandRefusedPopup::ShowAgain(QWindow* Window) {
#if KALKULYATOR_HAS_WAYLAND
  if (!Window || !Window->isVisible() || !Window->handle()) return;
  FShownAgain = Window;
  FLeaving = Window;
  connect(
      Window, &QWindow::visibleChanged, this,
      [this](bool Visible) {
        if (!Visible) FShownAgain = FLeaving = nullptr;
      },
      Qt::SingleShotConnection);
  // Qt makes a popup without a grab for a tool tip; the menu is one for as
  // long as its surface is made, and a menu again for everything else.
  const Qt::WindowFlags Flags = Window->flags();
  Window->setFlags((Flags & ~Qt::WindowType_Mask) | Qt::ToolTip);
  Window->handle()->setVisible(false);
  Window->handle()->setVisible(true);
  Window->setFlags(Flags);
#else
  Q_UNUSED(Window);
#endif
}
