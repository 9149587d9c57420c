// SPDX-License-Identifier: MIT
// Centres a top-level window's frame, not only its contents, on its screen
// at start. The frame's size is known only once the window manager has
// framed the window, so the window is centred once more when it is.
#pragma once

#include <QObject>

class QWidget;

class TCentredPlacement : public QObject {
  Q_OBJECT

 public:
  // Places the window now, and again once its frame is known.
  static void Centre(QWidget* Window);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  explicit TCentredPlacement(QWidget* Window);
  void Place();

  QWidget* FWindow;
};
