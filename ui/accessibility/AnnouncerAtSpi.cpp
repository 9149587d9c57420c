// SPDX-License-Identifier: MIT
// Linux: AT-SPI. Qt 6.4's bridge reports a changed description with the
// object itself where the new text belongs, and screen readers then have
// nothing to say. The same signal is sent here, on the bridge's own
// connection to the accessibility bus, with the text in its place.
#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

#include "Announcer.h"

namespace {

// Qt's bridge names its connection to the accessibility bus so, and calls
// each object by its accessible id under this path.
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString kApplicationPath = QStringLiteral("/org/a11y/atspi/accessible/root");

bool SendDescriptionChange(const QDBusConnection& Bus, const QString& Path, const QString& Description) {
  QDBusArgument Application;  // the event's sender, as AT-SPI wants it: (so)
  Application.beginStructure();
  Application << Bus.baseService() << QDBusObjectPath(kApplicationPath);
  Application.endStructure();
  QDBusMessage Signal = QDBusMessage::createSignal(Path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                   QStringLiteral("PropertyChange"));
  Signal << QStringLiteral("accessible-description") << 0 << 0
         << QVariant::fromValue(QDBusVariant(Description)) << QVariant::fromValue(Application);
  return Bus.send(Signal);
}

}  // namespace

bool TAnnouncer::SayThroughPlatform(QAccessibleInterface* Focused, const QString& Text) {
  const QDBusConnection Bus(kBridgeConnection);
  if (!Bus.isConnected()) return false;
  const QString Path = kObjectPathPrefix + QString::number(QAccessible::uniqueId(Focused));
  // Said, then the real description given back, so that screen readers'
  // caches hold nothing stale; an empty description is not spoken.
  return SendDescriptionChange(Bus, Path, Text) &&
         SendDescriptionChange(Bus, Path, Focused->text(QAccessible::Description));
}
