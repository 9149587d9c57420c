// SPDX-License-Identifier: MIT
#include "WindowSize.h"

#include <QScreen>
#include <QWidget>

#include "SizeLock.h"

namespace {

const QSize kClientSize(300, 400);  // below the menu bar, in logical pixels
// Room left for a window manager's frame when the screen is too small for
// the default size.
const QSize kFrameAllowance(16, 48);

}  // namespace

TWindowSize::TWindowSize(QWidget* Window, const QWidget* MenuBar)
    : FWindow(Window), FMenuBar(MenuBar), FSizeLock(TSizeLock::Create(Window)) {}

TWindowSize::~TWindowSize() = default;

QSize TWindowSize::DefaultSize() const { return kClientSize + QSize(0, FMenuBar->sizeHint().height()); }

QSize TWindowSize::StartSize() const {
  const QScreen* Screen = FWindow->screen();
  if (!Screen) return DefaultSize();
  return DefaultSize().boundedTo(Screen->availableGeometry().size() - kFrameAllowance);
}

void TWindowSize::LockCurrentSize() {
  Lock(FWindow->isMaximized() || FWindow->isFullScreen() ? FWindow->normalGeometry().size()
                                                         : FWindow->size());
}

void TWindowSize::LockStartSize() {
  if (FWindow->isMaximized() || FWindow->isFullScreen()) FWindow->showNormal();
  Lock(StartSize());
}

void TWindowSize::Unlock() {
  FLocked = false;
  FSizeLock->SetLockedSize(QSize());
}

void TWindowSize::Lock(const QSize& Size) {
  FLocked = true;
  FSizeLock->SetLockedSize(Size);
}
