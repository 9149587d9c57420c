// SPDX-License-Identifier: MIT
#include "WindowsHighContrast.h"

#include <windows.h>

#include <QCoreApplication>
#include <QEvent>

TWindowsHighContrast::TWindowsHighContrast() {
  SetOn(ReadFromSystem());
  QCoreApplication::instance()->installEventFilter(this);
}

bool TWindowsHighContrast::eventFilter(QObject*, QEvent* Event) {
  // Qt sends the change to each window and widget: the first one reads it,
  // the others find nothing new.
  if (Event->type() == QEvent::ThemeChange) SetOn(ReadFromSystem());
  return false;
}

bool TWindowsHighContrast::ReadFromSystem() {
  HIGHCONTRASTW Contrast = {};
  Contrast.cbSize = sizeof(Contrast);
  if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(Contrast), &Contrast, 0)) return false;
  return (Contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
