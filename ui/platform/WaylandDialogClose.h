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
//
// Seen with weston 10.0.1 and Qt 6.4.2 (Debian 12): the Wayland end-to-end
// test lost the keys typed right after Enter closed the box, and weston's
// fade-out of the destroyed surface, which keeps the keyboard, was found to
// hold them. The same test holds it on weston 14.0.2 and Qt 6.8.2 (Debian
// 13); weston is not known to have changed, so no version gate.
// Not yet checked with Qt 6.11.2 and weston 16.0 (Debian testing): the
// Wayland end-to-end test stops before it gets there (scripts/tests-not-yet).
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
