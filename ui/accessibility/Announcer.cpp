// SPDX-License-Identifier: MIT
#include "Announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QWidget>

void TAnnouncer::Say(const QString& Text) {
  if (!QAccessible::isActive() || Text.isEmpty()) return;  // nobody listens
  if (SayThroughPlatform(Text)) return;
  // Elsewhere the description itself changes, and Qt reports the change;
  // it keeps the last text said until the next one.
  if (QWidget* Focused = QApplication::focusWidget()) Focused->setAccessibleDescription(Text);
}

void TAnnouncer::SayTakenBack(const QString& Removed, const QString& Left) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) && !defined(Q_OS_WIN)
  Say(Removed);
#else
  Q_UNUSED(Removed);
#endif
  Say(Left);
}
