// SPDX-License-Identifier: MIT
#include "PortalHighContrast.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kContrast = QStringLiteral("contrast");
const QString kGnomeAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kGnomeHighContrast = QStringLiteral("high-contrast");

// Read answers the value in a variant in a variant (portals 1.16 and 1.20
// alike; ReadOne, from 1.18 on, in one): the value itself.
QVariant Unwrapped(QVariant Value) {
  while (Value.canConvert<QDBusVariant>()) Value = Value.value<QDBusVariant>().variant();
  return Value;
}

}  // namespace

TPortalHighContrast::TPortalHighContrast() {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) return;
  // From any sender (naming the portal would make Qt ask the bus for its
  // owner and wait for the answer), as the whole message: Qt 6.4 and 6.8
  // refuse to connect a signal's variant argument to a QDBusVariant.
  Bus.connect(QString(), kPath, kInterface, QStringLiteral("SettingChanged"), this,
              SLOT(OnSettingChanged(QDBusMessage)));
  Read(kAppearance, kContrast);
}

void TPortalHighContrast::Read(const QString& Namespace, const QString& Key) {
  QDBusMessage Message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  Message << Namespace << Key;
  auto* Call = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(Message), this);
  connect(Call, &QDBusPendingCallWatcher::finished, this,
          [this, Namespace](QDBusPendingCallWatcher* Finished) { OnRead(Finished, Namespace); });
}

void TPortalHighContrast::OnRead(QDBusPendingCallWatcher* Call, const QString& Namespace) {
  Call->deleteLater();
  const QDBusPendingReply<QDBusVariant> Reply = *Call;
  if (Reply.isError()) {
    // A portal without the key of its own (before 1.20) still reads
    // GNOME's; no portal at all leaves high contrast off.
    if (Namespace == kAppearance &&
        Reply.error().name() == QLatin1String("org.freedesktop.portal.Error.NotFound"))
      Read(kGnomeAccessibility, kGnomeHighContrast);
    return;
  }
  if (Namespace == kAppearance) FPortalHasContrast = true;
  SetOn(IsOnFrom(Namespace, Unwrapped(Reply.argumentAt<0>().variant())));
}

void TPortalHighContrast::OnSettingChanged(const QDBusMessage& Signal) {
  const QList<QVariant> Arguments = Signal.arguments();
  if (Arguments.size() != 3) return;
  const QString Namespace = Arguments[0].toString();
  const QString Key = Arguments[1].toString();
  const bool Contrast = Namespace == kAppearance && Key == kContrast;
  const bool GnomeKey = Namespace == kGnomeAccessibility && Key == kGnomeHighContrast;
  if (Contrast) FPortalHasContrast = true;
  if (Contrast || (GnomeKey && !FPortalHasContrast)) SetOn(IsOnFrom(Namespace, Unwrapped(Arguments[2])));
}

bool TPortalHighContrast::IsOnFrom(const QString& Namespace, const QVariant& Value) {
  // contrast: 0 no preference, 1 higher contrast; GNOME's key is a boolean.
  if (Namespace == kAppearance) return Value.toUInt() == 1;
  return Value.toBool();
}
