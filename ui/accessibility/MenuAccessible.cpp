// SPDX-License-Identifier: MIT
#include "MenuAccessible.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "MenuItemAccessible.h"

namespace {

QAccessibleInterface* MenuAccessibleFactory(const QString& ClassName, QObject* Object) {
  if (ClassName == QLatin1String("QMenu") && Object && Object->isWidgetType())
    return new TMenuAccessible(static_cast<QMenu*>(Object));
  // An item of a menu bar keeps Qt's own interface.
  if (ClassName == QLatin1String("QAction") &&
      TMenuItemAccessible::OwningMenu(qobject_cast<QAction*>(Object)))
    return new TMenuItemAccessible(static_cast<QAction*>(Object));
  return nullptr;
}

// The window under an open popup menu stays the active one, yet Qt reports
// it activated again as the menu takes the keyboard (seen with Qt 6.4.2 on
// the display's menu), and a screen reader then says the window right
// after the menu's first item, as if the menu had closed (Orca 43.1:
// «Копировать. Калькулятор frame.»; Orca 48.1 with Qt 6.8.2 says nothing of
// it). That report is dropped; every other event goes on to the platform,
// as if no handler were installed.
QAccessible::UpdateHandler HandlerOutside = nullptr;
void AllButActivationUnderMenu(QAccessibleEvent* Event) {
  if (Event->type() == QAccessible::StateChanged && QApplication::activePopupWidget() &&
      Event->object() == QApplication::activeWindow()) {
    QAccessible::State Changed = static_cast<QAccessibleStateChangeEvent*>(Event)->changedStates();
    if (Changed.active && Event->object()->isWidgetType() &&
        static_cast<QWidget*>(Event->object())->isActiveWindow()) {
      Changed.active = false;
      if (Changed == QAccessible::State()) return;
    }
  }
  QAccessible::installUpdateHandler(HandlerOutside);
  QAccessible::updateAccessibility(Event);
  QAccessible::installUpdateHandler(&AllButActivationUnderMenu);
}

}  // namespace

TMenuAccessible::TMenuAccessible(QMenu* Menu) : QAccessibleWidget(Menu, QAccessible::PopupMenu) {}

void TMenuAccessible::Install() {
  static const bool Installed = [] {
    QAccessible::installFactory(MenuAccessibleFactory);
    HandlerOutside = QAccessible::installUpdateHandler(&AllButActivationUnderMenu);
    return true;
  }();
  Q_UNUSED(Installed);
}

QMenu* TMenuAccessible::Menu() const { return static_cast<QMenu*>(widget()); }

QAccessibleInterface* TMenuAccessible::parent() const {
  // A menu opened from a menu bar or another menu belongs to the item that
  // opens it.
  QAction* Opener = Menu()->menuAction();
  const QList<QObject*> Owners = Opener ? Opener->associatedObjects() : QList<QObject*>();
  for (QObject* Owner : Owners) {
    if (!qobject_cast<QMenuBar*>(Owner) && !qobject_cast<QMenu*>(Owner)) continue;
    QAccessibleInterface* OwnerInterface = QAccessible::queryAccessibleInterface(Owner);
    for (int I = 0; OwnerInterface && I < OwnerInterface->childCount(); ++I) {
      QAccessibleInterface* Item = OwnerInterface->child(I);
      if (Item && Item->object() == Opener) return Item;
    }
  }
  return QAccessibleWidget::parent();
}

QAccessibleInterface* TMenuAccessible::child(int Index) const {
  const QList<QAction*> Items = Menu()->actions();
  if (Index < 0 || Index >= Items.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(Items.at(Index));
}

int TMenuAccessible::childCount() const { return int(Menu()->actions().size()); }

int TMenuAccessible::indexOfChild(const QAccessibleInterface* Child) const {
  if (!Child) return -1;
  return int(Menu()->actions().indexOf(qobject_cast<QAction*>(Child->object())));
}

QAccessibleInterface* TMenuAccessible::childAt(int X, int Y) const {
  QAction* Item = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(X, Y)));
  return Item ? QAccessible::queryAccessibleInterface(Item) : nullptr;
}

QString TMenuAccessible::text(QAccessible::Text Kind) const {
  if (Kind == QAccessible::Name && Menu()->accessibleName().isEmpty() && !Menu()->title().isEmpty())
    return TMenuItemAccessible::WithoutMnemonicMarks(Menu()->title());
  return QAccessibleWidget::text(Kind);
}
