// A message box that hands the keyboard back at once when it closes.
//
// Qt destroys a closing window's surface while it is still on the screen;
// weston then fades it out and keeps the keyboard on it until the fade has
// ended, so the keys typed in the second after Enter closed the box were
// lost. On Wayland the box's surface is taken off the screen first, as soon
// as one of its buttons is clicked (Enter, Escape and Space click one too),
// and the compositor gives the keyboard to the main window right away.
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
  void TakeOffScreen();

  QMessageBox* FBox;
};
