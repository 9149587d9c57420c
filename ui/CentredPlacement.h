// SPDX-License-Identifier: MIT
// Centres a top-level window's frame, not only its contents, on a screen.
// A window's final size or frame is often known only after it was first
// placed, so the window is centred again when it is.
#pragma once

#include <QObject>
#include <QSize>

class QScreen;
class QWidget;

class TCentredPlacement : public QObject {
  Q_OBJECT

 public:
  // Places the window on its screen now, and again once the window manager
  // has framed it (the main window at start).
  static void Centre(QWidget* Window);
  // Places the window on the given screen now, and again whenever its size
  // or its frame's changes: a message box settles its final size only as it
  // is shown, and its frame once the window manager has framed it.
  static void KeepCentred(QWidget* Window, const QScreen* Screen);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TCentredPlacement(QWidget* Window, const QScreen* Screen, bool OnEveryResize);
  void Place();

  QWidget* FWindow;
  const QScreen* FScreen;  // none: the window's own
  bool FOnEveryResize;
  QSize FPlacedFrame;  // the frame's size it was last placed with
};
