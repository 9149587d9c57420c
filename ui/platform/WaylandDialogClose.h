// SPDX-License-Identifier: MIT
// A message box that hands the keyboard back at once when it closes.
//
// Qt destroys a closing window's surface while it is still on the screen;
// weston then fades it out and keeps the keyboard on it until the fade has
// ended, so the keys typed in the second after Enter closed the box were
// lost. On Wayland, when a click on one of its buttons closes the box
// (Enter, Escape and Space click one too), its surface is taken off the
// screen before Qt destroys it, and the compositor gives the keyboard to the
// main window right away.
#pragma once

#include <QObject>

class QMessageBox;

class TWaylandDialogClose : public QObject {
  Q_OBJECT

 public:
  // Watches the box while it is shown; does nothing off Wayland.
  static void Watch(QMessageBox* Box);

 private:
  explicit TWaylandDialogClose(QMessageBox* Box);
  void TakeOffScreenWhenHidden();
  void TakeOffScreen(bool Visible);

  QMessageBox* FBox;
};
