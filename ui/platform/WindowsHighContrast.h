// SPDX-License-Identifier: MIT
// High contrast on Windows: a contrast theme sets HCF_HIGHCONTRASTON in the
// system's parameters. Read at start and again whenever Qt tells of a change
// of the system's theme (WM_SETTINGCHANGE and WM_SYSCOLORCHANGE come as
// QEvent::ThemeChange).
//
// Wine 8 and 10 always answer that it is off.
#pragma once

#include "HighContrast.h"

class TWindowsHighContrast : public THighContrast {
  Q_OBJECT

 public:
  TWindowsHighContrast();

 protected:
  bool eventFilter(QObject*, QEvent* Event) override;

 private:
  static bool ReadFromSystem();
};
