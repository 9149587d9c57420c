// SPDX-License-Identifier: MIT
#include "HighContrast.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "WindowsHighContrast.h"
#else
#include "PortalHighContrast.h"
#endif

std::unique_ptr<THighContrast> THighContrast::Create() {
#ifdef Q_OS_WIN
  return std::make_unique<TWindowsHighContrast>();
#else
  return std::make_unique<TPortalHighContrast>();
#endif
}

void THighContrast::SetOn(bool On) {
  if (On == FOn) return;
  FOn = On;
  emit Changed(On);
}
