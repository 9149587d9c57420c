// SPDX-License-Identifier: MIT
// A message box's own title bar, where Qt would draw one on Wayland.
//
// Compositors without server-side decorations (weston, GNOME's mutter)
// leave the title bar to Qt, whose title bar always shows minimize and
// maximize buttons and, on a box as narrow as ours, cuts the title short.
// There the box is shown without Qt's frame and carries a title bar of its
// own: the title and a close button; a press on the title moves the box, as
// the compositor's own title bar would.
//
// Seen with Qt 6.4.2's title bar under weston 10.0.1 and mutter 43.8
// (Debian 12): the title cut to "kalkulyatc", minimize and maximize shown.
// KWin 5.27.5 draws its own frames and is left alone. No version gate: no
// Qt release is known to draw a dialog's title bar otherwise.
// Not yet checked with Qt 6.11.2 and weston 16.0 (Debian testing): the
// Wayland end-to-end test stops before it gets there (scripts/tests-not-yet).
#pragma once

#include <QWidget>

class QMessageBox;

class TWaylandDialogTitle : public QWidget {
  Q_OBJECT

 public:
  // Gives the box its own title bar if Qt draws the frame of the box's
  // parent window on Wayland; does nothing elsewhere. Call before showing.
  static void Add(QMessageBox* Box);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  explicit TWaylandDialogTitle(QMessageBox* Box);

  QMessageBox* FBox;
};
