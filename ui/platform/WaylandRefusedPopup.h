// SPDX-License-Identifier: MIT
// A menu that the compositor refused as it opened is shown again.
//
// A menu asks the compositor for the keyboard and the pointer (an xdg_popup
// grab), naming the input event that opened it by its serial; Qt names the
// last key press. weston takes only the serial of the latest key event, so
// when a key's release has reached weston before the menu is asked for (the
// program busy, on a loaded machine), weston refuses the menu at once
// (popup_done before its first configure) and Qt closes it: the journal's
// submenu opened with Right vanished. Qt has no way to name another serial.
// So on Wayland a menu refused so is shown again as a popup without a grab
// of its own, which needs no serial: the grab of the menu it opened from, or
// the window's keyboard focus, still brings the keys to the program, and Qt
// hands them to the open menu. Shown again, a menu that is refused once more
// stays closed; once it has been hidden, its next opening is a try of its own.
//
// Seen with weston 10.0.1 and Qt 6.4.2 (Debian 12) under load, the journal's
// submenu opened by Right; reproduced every time by stopping the program
// (SIGSTOP) while the keys are pressed. Found in weston 10's and Qt's source
// and the WAYLAND_DEBUG protocol log (popup_done before any configure).
// Kept for weston 14.0.2 and Qt 6.8.2 (Debian 13): neither side is known to
// have changed, so no version gate.
// Not yet checked with Qt 6.11.2 and weston 16.0 (Debian testing): the
// Wayland end-to-end test stops before it gets there (scripts/tests-not-yet).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class TWaylandRefusedPopup : public QObject {
  Q_OBJECT

 public:
  // Watches every window of the application from now on; does nothing off
  // Wayland.
  static void Install();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  using QObject::QObject;
  void ShowAgain(QWindow* Window);

  QPointer<QWindow> FShownAgain;  // the menu shown again, until it is hidden
  QPointer<QWindow> FLeaving;     // whose leave Qt reports for the refused grab
};
