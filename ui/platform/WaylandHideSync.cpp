// SPDX-License-Identifier: MIT
#include "WaylandHideSync.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "WaylandNative.h"

#if KALKULYATOR_HAS_WAYLAND
#include <qpa/qplatformwindow.h>

namespace {

// Ends the wait once the window has no frame callback pending. Qt delivers
// an update asked for while the window is leaving the screen only from its
// check that no frame callback is pending; with one pending, the request
// stays until Qt's frame thread has taken the callback and queued a call to
// the platform window, after which it is asked again. The update itself is
// not needed: the window is leaving the screen, and is drawn whole when it
// is shown again.
class TFrameWatch : public QObject {
 public:
  TFrameWatch(QWindow* Window, QEventLoop* Loop)
      : FWindow(Window), FPlatformWindow(dynamic_cast<QObject*>(Window->handle())), FLoop(Loop) {
    FWindow->installEventFilter(this);
    if (FPlatformWindow) FPlatformWindow->installEventFilter(this);
  }
  ~TFrameWatch() override {
    if (FWindow) FWindow->removeEventFilter(this);
    if (FPlatformWindow) FPlatformWindow->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FWindow && Event->type() == QEvent::UpdateRequest) {
      FLoop->quit();
      return true;
    }
    if (Watched == FPlatformWindow && Event->type() == QEvent::MetaCall)
      QMetaObject::invokeMethod(
          this, [this] { AskAgain(); }, Qt::QueuedConnection);
    return false;
  }

 private:
  // The window's own request is still pending, so the platform window is
  // asked directly.
  void AskAgain() {
    if (FWindow && FWindow->handle()) FWindow->handle()->requestUpdate();
  }

  QPointer<QWindow> FWindow;
  QPointer<QObject> FPlatformWindow;
  QEventLoop* FLoop;
};

}  // namespace
#endif

void TWaylandHideSync::Install() {
  if (!RunsOnWayland() || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(new TWaylandHideSync(QCoreApplication::instance()));
}

bool TWaylandHideSync::eventFilter(QObject* Watched, QEvent* Event) {
  // Every window is shown before it can be hidden; its visibility changes
  // before Qt takes it off the screen.
  if (Event->type() == QEvent::Show && Watched->isWindowType()) {
    connect(static_cast<QWindow*>(Watched), &QWindow::visibleChanged, this,
            &TWaylandHideSync::WindowVisibilityChanged, Qt::UniqueConnection);
  }
  return QObject::eventFilter(Watched, Event);
}

void TWaylandHideSync::WindowVisibilityChanged(bool Visible) {
#if KALKULYATOR_HAS_WAYLAND
  auto* Window = qobject_cast<QWindow*>(sender());
  // Only a window that is on the screen has frames, and the wait needs the
  // event loop: a window freed after the loop has ended does not wait.
  if (Visible || !Window || !Window->handle() || thread()->loopLevel() == 0) return;
  QEventLoop Loop;
  TFrameWatch Watch(Window, &Loop);
  QTimer::singleShot(kLongestWaitMs, &Loop, &QEventLoop::quit);
  Window->requestUpdate();
  // Keys and clicks wait until the window is hidden; nothing is lost.
  Loop.exec(QEventLoop::ExcludeUserInputEvents);
#else
  Q_UNUSED(Visible);
#endif
}
