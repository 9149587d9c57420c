// SPDX-License-Identifier: MIT
#include "WaylandDialogClose.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWindow>

#include "WaylandNative.h"

#if KALKULYATOR_HAS_WAYLAND
#include <wayland-client.h>
#endif

void TWaylandDialogClose::Watch(QMessageBox* Box) {
  if (RunsOnWayland()) new TWaylandDialogClose(Box);
}

TWaylandDialogClose::TWaylandDialogClose(QMessageBox* Box) : QObject(Box), FBox(Box) {
  // The box closes right after it reports the click.
  connect(FBox, &QMessageBox::buttonClicked, this, &TWaylandDialogClose::TakeOffScreenWhenHidden);
}

void TWaylandDialogClose::TakeOffScreenWhenHidden() {
  // Only as it is hidden, after TWaylandHideSync (which watches the window
  // from its first show, so it is told first) has waited for its last
  // frame: Qt may draw the box once more while it waits, and a buffer on a
  // surface taken off the screen is a protocol error.
  if (QWindow* Handle = FBox->windowHandle())
    connect(Handle, &QWindow::visibleChanged, this, &TWaylandDialogClose::TakeOffScreen,
            Qt::UniqueConnection);
}

void TWaylandDialogClose::TakeOffScreen(bool Visible) {
#if KALKULYATOR_HAS_WAYLAND
  if (Visible) return;
  if (auto* Surface = WaylandObject<wl_surface>(FBox->windowHandle(), "surface")) {
    wl_surface_attach(Surface, nullptr, 0, 0);
    wl_surface_commit(Surface);
  }
#else
  Q_UNUSED(Visible);
#endif
}
