// SPDX-License-Identifier: MIT
#include "HighContrast.h"

#include <QtGlobal>

// Qt's own preference where Qt has one (6.10 on: Debian testing); the
// program's own readers for older Qt (Debian 12's 6.4, Debian 13's and the
// Windows build's 6.8). ui/platform/CMakeLists.txt builds the one chosen.
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
#include "QtHighContrast.h"
#elif defined(Q_OS_WIN)
#include "WindowsHighContrast.h"
#else
#include "PortalHighContrast.h"
#endif

std::unique_ptr<THighContrast> THighContrast::Create() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
  return std::make_unique<TQtHighContrast>();
#elif defined(Q_OS_WIN)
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
