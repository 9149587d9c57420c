#include "WaylandDialogClose.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "WaylandNative.h"

#if KALKULYATOR_HAS_WAYLAND
#include <wayland-client.h>
#endif

void TWaylandDialogClose::Watch(QMessageBox* Box) {
  if (RunsOnWayland()) new TWaylandDialogClose(Box);
}

TWaylandDialogClose::TWaylandDialogClose(QMessageBox* Box) : QObject(Box), FBox(Box) {
  // The box closes right after it reports the click.
  connect(FBox, &QMessageBox::buttonClicked, this, &TWaylandDialogClose::TakeOffScreen);
}

void TWaylandDialogClose::TakeOffScreen() {
#if KALKULYATOR_HAS_WAYLAND
  if (auto* Surface = WaylandObject<wl_surface>(FBox->windowHandle(), "surface")) {
    wl_surface_attach(Surface, nullptr, 0, 0);
    wl_surface_commit(Surface);
  }
#endif
}
