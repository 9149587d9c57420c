// SPDX-License-Identifier: MIT
// High contrast on Linux, from the desktop portal's settings: its own
// `org.freedesktop.appearance` `contrast` (xdg-desktop-portal 1.20 with its
// GNOME or GTK backend, Debian 13), else GNOME's own key
// `org.gnome.desktop.a11y.interface` `high-contrast`, which portal 1.16 with
// those backends (Debian 12) passes on as it is. Both are asked without
// waiting: the window starts as it would without a portal, and follows the
// answer when it comes. Without a session bus or a portal it stays off. With
// -gnome 43 beside -gtk (Debian 12) each change comes once from each.
//
// Built only for Qt before 6.10: from 6.10 on Qt reads the same settings and
// the program follows Qt's preference (QtHighContrast.h).
//
// Seen with xdg-desktop-portal 1.16 and -gtk 1.14 (Debian 12), taking GNOME's
// key, and 1.20 and -gtk 1.15 (Debian 13), taking the portal's own: the high
// contrast test flips the setting under each.
#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariant>

#include "HighContrast.h"

class QDBusPendingCallWatcher;

class TPortalHighContrast : public THighContrast {
  Q_OBJECT

 public:
  TPortalHighContrast();

 private slots:
  void OnSettingChanged(const QDBusMessage& Signal);

 private:
  void Read(const QString& Namespace, const QString& Key);
  void OnRead(QDBusPendingCallWatcher* Call, const QString& Namespace);
  // The setting's value, as high contrast on or off.
  static bool IsOnFrom(const QString& Namespace, const QVariant& Value);

  // GNOME's key counts until the portal has shown it has one of its own.
  bool FPortalHasContrast = false;
};
