// SPDX-License-Identifier: MIT
// Qt 6.8 and later: Qt's own announcement, an AT-SPI announcement on Linux
// and a UI Automation notification on Windows; screen readers speak each one
// as it comes.
#include <QAccessible>
#include <QApplication>
#include <QString>
#include <QWidget>

#include "Announcer.h"

bool TAnnouncer::SayThroughPlatform(const QString& Text) {
  QWidget* Focused = QApplication::focusWidget();
  QObject* Source = Focused ? static_cast<QObject*>(Focused) : QApplication::activeWindow();
  if (!Source) return false;
  // Polite: nothing said here is urgent enough to cut other speech short
  // (division by zero is told by its own message box).
  QAccessibleAnnouncementEvent Announcement(Source, Text);
  Announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
  QAccessible::updateAccessibility(&Announcement);
  return true;
}
