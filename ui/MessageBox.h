// SPDX-License-Identifier: MIT
// The engine's message (division by zero): a box with the program's title
// and an OK button, a dialog of the main window (the window manager keeps it
// above it), modal for the whole application, and centred on the window's
// screen rather than on the window.
#pragma once

class QString;
class QWidget;

class TMessageBox {
 public:
  // Shows the box and returns once it is closed.
  static void Show(QWidget* Window, const QString& Text);
};
