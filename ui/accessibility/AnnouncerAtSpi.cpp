// SPDX-License-Identifier: MIT
// Linux with Qt before 6.8 (no announcements of its own): AT-SPI. Qt 6.4's
// bridge reports a changed description with the object itself where the new
// text belongs, and screen readers then have nothing to say. The same signal
// is sent here, on the bridge's own connection to the accessibility bus,
// with the text in its place.
//
// Seen with Qt 6.4.2 and Orca 43.1 (Debian 12): Orca's debug log says "bad
// content sent to speak()" and nothing is heard. Built only before Qt 6.8
// (CMakeLists.txt beside this file), whose own announcements replace it.
#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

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

// The object's real description, given back once the text has been heard,
// so that screen readers' caches hold nothing stale. Not at once: a screen
// reader that keeps only the last of several queued changes of one property
// (as Orca 48 does) would drop the text for the empty description.
constexpr int kRestoreDelayMs = 1000;
struct TRestore {
  QString Path;
  QString Description;
};
std::optional<TRestore> PendingRestore;

void RestoreDescription() {
  if (!PendingRestore) return;
  SendDescriptionChange(QDBusConnection(kBridgeConnection), PendingRestore->Path,
                        PendingRestore->Description);
  PendingRestore.reset();
}

QTimer* RestoreTimer() {
  static QTimer* Timer = [] {
    auto* Made = new QTimer(qApp);
    Made->setSingleShot(true);
    Made->setInterval(kRestoreDelayMs);
    QObject::connect(Made, &QTimer::timeout, &RestoreDescription);
    return Made;
  }();
  return Timer;
}

}  // namespace

bool TAnnouncer::SayThroughPlatform(const QString& Text) {
  QWidget* FocusedWidget = QApplication::focusWidget();
  QAccessibleInterface* Focused = FocusedWidget ? QAccessible::queryAccessibleInterface(FocusedWidget) : nullptr;
  const QDBusConnection Bus(kBridgeConnection);
  if (!Focused || !Bus.isConnected()) return false;
  const QString Path = kObjectPathPrefix + QString::number(QAccessible::uniqueId(Focused));
  // A description still to be given back goes first, so that the text is
  // always the last change a screen reader sees (the same text twice in a
  // row is still a change); an empty description is not spoken.
  RestoreDescription();
  if (!SendDescriptionChange(Bus, Path, Text)) return false;
  PendingRestore = TRestore{Path, Focused->text(QAccessible::Description)};
  RestoreTimer()->start();
  return true;
}
