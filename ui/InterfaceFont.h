// SPDX-License-Identifier: MIT
// The face and sizes the interface is drawn in: one face throughout, the
// menus and the message box (windows of their own) included.
#pragma once

class QPushButton;
class QWidget;

class TInterfaceFont {
 public:
  // The face for the whole application; call before the first window is
  // made.
  static void UseForApplication();
  // The window's own font and the display's, in pixels (Designer keeps
  // point sizes only).
  static void UseForWindow(QWidget* Window, QWidget* Display);
  // A keypad key's caption.
  static void UseForKey(QPushButton* Key);
};
