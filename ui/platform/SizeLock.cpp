// SPDX-License-Identifier: MIT
#include "SizeLock.h"

#include <QtGlobal>

#include "PlainSizeLock.h"
#ifdef Q_OS_WIN
#include "WindowsSizeLock.h"
#else
#include "WaylandSizeLock.h"
#include "X11SizeLock.h"
#endif

std::unique_ptr<TSizeLock> TSizeLock::Create(QWidget* Window) {
#ifdef Q_OS_WIN
  return std::make_unique<TWindowsSizeLock>(Window);
#else
  if (TWaylandSizeLock::IsAvailable()) return std::make_unique<TWaylandSizeLock>(Window);
  if (TX11SizeLock::IsAvailable()) return std::make_unique<TX11SizeLock>(Window);
  return std::make_unique<TPlainSizeLock>(Window);
#endif
}
