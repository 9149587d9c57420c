// SPDX-License-Identifier: MIT
// High contrast as Qt itself tells it, from Qt 6.10 on
// (QStyleHints::accessibility()): on Linux from the desktop portal's
// `org.freedesktop.appearance` `contrast` (and GNOME's own setting), on
// Windows from the system's. Qt follows changes while the program runs and
// tells of them through contrastPreferenceChanged.
//
// Seen with Qt 6.11 and xdg-desktop-portal 1.22 with -gtk 1.15 (Debian
// testing, forky): the high contrast test flips GNOME's setting under it,
// the portal passes it on as its own key, and Qt follows.
#pragma once

#include <Qt>

#include "HighContrast.h"

class TQtHighContrast : public THighContrast {
  Q_OBJECT

 public:
  // Needs the application (its style hints) to exist.
  TQtHighContrast();

 private:
  void Follow(Qt::ContrastPreference Preference);
};
