// SPDX-License-Identifier: MIT
#include "MenuItemAccessible.h"

#include <QAction>
#include <QMenu>

TMenuItemAccessible::TMenuItemAccessible(QAction* Item) : Item(Item) {}

QMenu* TMenuItemAccessible::OwningMenu(const QAction* Item) {
  if (!Item) return nullptr;
  for (QObject* Owner : Item->associatedObjects())
    if (auto* Menu = qobject_cast<QMenu*>(Owner); Menu && Menu->actions().contains(Item)) return Menu;
  return nullptr;
}

QString TMenuItemAccessible::WithoutMnemonicMarks(const QString& Caption) {
  QString Plain;
  Plain.reserve(Caption.size());
  for (qsizetype I = 0; I < Caption.size(); ++I) {
    if (Caption.at(I) == u'&') {
      if (I + 1 == Caption.size() || Caption.at(I + 1) != u'&') continue;
      ++I;
    }
    Plain.append(Caption.at(I));
  }
  return Plain;
}

QMenu* TMenuItemAccessible::Menu() const { return OwningMenu(Item); }

bool TMenuItemAccessible::isValid() const { return Menu() != nullptr; }

QObject* TMenuItemAccessible::object() const { return Item; }

QWindow* TMenuItemAccessible::window() const {
  QMenu* Owner = Menu();
  return Owner ? Owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::childAt(int X, int Y) const {
  QAccessibleInterface* Submenu = child(0);
  return Submenu && Submenu->rect().contains(X, Y) ? Submenu : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::parent() const {
  QMenu* Owner = Menu();
  return Owner ? QAccessible::queryAccessibleInterface(Owner) : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::child(int Index) const {
  if (Index != 0 || !Item || !Item->menu()) return nullptr;
  return QAccessible::queryAccessibleInterface(Item->menu());
}

int TMenuItemAccessible::childCount() const { return Item && Item->menu() ? 1 : 0; }

int TMenuItemAccessible::indexOfChild(const QAccessibleInterface* Child) const {
  return Child && Item && Item->menu() && Child->object() == Item->menu() ? 0 : -1;
}

QString TMenuItemAccessible::text(QAccessible::Text Kind) const {
  if (!isValid()) return QString();
  switch (Kind) {
    case QAccessible::Name:
      return WithoutMnemonicMarks(Item->text());
    case QAccessible::Description:
      return Item->statusTip();
    case QAccessible::Help:
      return Item->whatsThis();
    case QAccessible::Accelerator:
      return Item->shortcut().toString(QKeySequence::NativeText);
    default:
      return QString();
  }
}

void TMenuItemAccessible::setText(QAccessible::Text, const QString&) {}  // captions are the program's

QRect TMenuItemAccessible::rect() const {
  QMenu* Owner = Menu();
  if (!Owner) return QRect();
  const QRect Local = Owner->actionGeometry(Item);
  return QRect(Owner->mapToGlobal(Local.topLeft()), Local.size());
}

QAccessible::Role TMenuItemAccessible::role() const {
  if (Item && Item->isSeparator()) return QAccessible::Separator;
  if (Item && Item->isCheckable()) return QAccessible::CheckBox;
  return QAccessible::MenuItem;
}

QAccessible::State TMenuItemAccessible::state() const {
  QAccessible::State State;
  QMenu* Owner = Menu();
  if (!Owner) {
    State.invalid = true;
    return State;
  }
  State.invisible = !Item->isVisible() || !Owner->isVisible();
  State.disabled = !Item->isEnabled();
  if (Item->isSeparator()) return State;
  State.focusable = true;
  if (Owner->activeAction() == Item) State.focused = State.active = true;
  State.checkable = Item->isCheckable();
  State.checked = Item->isChecked();
  State.hasPopup = Item->menu() != nullptr;
  return State;
}

void* TMenuItemAccessible::interface_cast(QAccessible::InterfaceType Type) {
  if (Type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList TMenuItemAccessible::actionNames() const {
  if (!isValid() || Item->isSeparator() || !Item->isEnabled()) return {};
  if (Item->menu()) return {showMenuAction()};
  if (Item->isCheckable()) return {toggleAction(), pressAction()};
  return {pressAction()};
}

void TMenuItemAccessible::doAction(const QString& ActionName) {
  if (!actionNames().contains(ActionName)) return;
  if (ActionName == showMenuAction()) {
    Item->menu()->popup(rect().topRight());
    return;
  }
  Item->trigger();  // as a click: a check item flips its mark
}

QStringList TMenuItemAccessible::keyBindingsForAction(const QString& ActionName) const {
  if (!actionNames().contains(ActionName) || Item->shortcut().isEmpty()) return {};
  return {Item->shortcut().toString(QKeySequence::NativeText)};
}
