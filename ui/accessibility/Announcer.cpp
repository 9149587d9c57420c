// SPDX-License-Identifier: MIT
#include "Announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QWidget>
#include <QtGlobal>

void TAnnouncer::Say(const QString& Text) {
  if (!QAccessible::isActive() || Text.isEmpty()) return;  // nobody listens
  QWidget* Focused = QApplication::focusWidget();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt's own announcement: an AT-SPI announcement on Linux, a UI Automation
  // notification on Windows; screen readers speak each one as it comes.
  // Polite: nothing said here is urgent enough to cut other speech short
  // (division by zero is told by its own message box).
  QObject* Source = Focused ? static_cast<QObject*>(Focused) : QApplication::activeWindow();
  if (!Source) return;
  QAccessibleAnnouncementEvent Announcement(Source, Text);
  Announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
  QAccessible::updateAccessibility(&Announcement);
#else
  QAccessibleInterface* Accessible = Focused ? QAccessible::queryAccessibleInterface(Focused) : nullptr;
  if (!Accessible || SayThroughPlatform(Accessible, Text)) return;
  // Elsewhere the description itself changes, and Qt reports the change;
  // it keeps the last text said until the next one.
  Focused->setAccessibleDescription(Text);
#endif
}

void TAnnouncer::SayTakenBack(const QString& Removed, const QString& Left) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  Say(Removed);
#else
  Q_UNUSED(Removed);
#endif
  Say(Left);
}
