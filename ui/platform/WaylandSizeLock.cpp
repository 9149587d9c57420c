// SPDX-License-Identifier: MIT
#include "WaylandSizeLock.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "WaylandNative.h"

#if KALKULYATOR_HAS_WAYLAND
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"
#endif

bool TWaylandSizeLock::IsAvailable() { return RunsOnWayland(); }

TWaylandSizeLock::TWaylandSizeLock(QWidget* Window) : QObject(Window), FWindow(Window) {
  FWindow->installEventFilter(this);
}

void TWaylandSizeLock::SetLockedSize(const QSize& ContentSize) {
  FContentSize = ContentSize;
  SendSizeHints();
  HoldSize();
}

bool TWaylandSizeLock::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FWindow) {
    if (Event->type() == QEvent::Show) WatchWindow();
    // Once the rest of the compositor's configure is through: Qt 6.11 tells
    // of a maximized or fullscreen state after the new size, Qt 6.4 and 6.8
    // before it.
    if (Event->type() == QEvent::Resize)
      QMetaObject::invokeMethod(this, &TWaylandSizeLock::HoldSize, Qt::QueuedConnection);
  } else if (Watched == FHandle && Event->type() == QEvent::WindowStateChange && Event->spontaneous()) {
    // What the compositor has configured. The widget's own state changes as
    // soon as the program asks for one, long before the compositor agrees.
    FCompositorStates = FHandle->windowStates();
  }
  return QObject::eventFilter(Watched, Event);
}

void TWaylandSizeLock::WatchWindow() {
  QWindow* Handle = FWindow->windowHandle();
  if (!Handle || Handle == FHandle) return;
  FHandle = Handle;
  FHandle->installEventFilter(this);
  // Qt sends its own hints whenever the window's minimum or maximum size
  // changes (the layout's minimum, say); ours go out after them.
  for (auto Signal : {&QWindow::minimumWidthChanged, &QWindow::minimumHeightChanged,
                      &QWindow::maximumWidthChanged, &QWindow::maximumHeightChanged})
    connect(FHandle, Signal, this, &TWaylandSizeLock::SendSizeHints);
  // The first hints too, once the window is on the screen.
  QMetaObject::invokeMethod(this, &TWaylandSizeLock::SendSizeHints, Qt::QueuedConnection);
}

void TWaylandSizeLock::HoldSize() {
  // Maximized or fullscreen, the window must have the size the compositor
  // gave it (weston 16 ends the connection otherwise).
  if (FContentSize.isEmpty() || FCompositorStates & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  if (FWindow->size() != FContentSize) FWindow->resize(FContentSize);
}

void TWaylandSizeLock::SendSizeHints() {
#if KALKULYATOR_HAS_WAYLAND
  if (!FHandle) return;  // not shown yet: Qt's own hints go out on show
  auto* Toplevel = WaylandObject<xdg_toplevel>(FHandle, "xdg_toplevel");
  if (!Toplevel) return;
  // The compositor measures the window geometry: the contents and Qt's
  // title bar and frame around them. Only a minimum is asked for: with equal
  // minimum and maximum sizes compositors take away maximize (KWin also
  // garbles its title bar buttons), and in the normal state the window may
  // stay smaller than the compositor offers, which HoldSize sees to.
  const QMargins Frame = FHandle->frameMargins();
  const QSize Minimum = (FContentSize.isEmpty() ? FHandle->minimumSize() : FContentSize).grownBy(Frame);
  xdg_toplevel_set_min_size(Toplevel, Minimum.width(), Minimum.height());
  xdg_toplevel_set_max_size(Toplevel, 0, 0);  // no maximum
  // Size hints take effect with the surface's next commit. That is left to
  // Qt's next frame, so they arrive with a buffer and the window geometry
  // that belongs to it: a commit of our own before the first frame would
  // carry a window geometry with no buffer, which compositors reject.
  FWindow->update();
#endif
}
