// SPDX-License-Identifier: MIT
// What assistive technologies see of an item of a popup menu. A checkable
// item is a check box, so that screen readers say whether it is on or off
// ("not checked" too) after the caption the menu shows: Qt's Linux bridge
// has no way to tell a checkable menu item from a command. Seen with Qt
// 6.4.2 and Orca 43.1 (Debian 12): no role of Qt's reaches AT-SPI's check
// menu item, and the checkable state is not passed on. The Orca test holds
// the check boxes with Orca 43.1 and with Orca 48.1 and Qt 6.8.2 (Debian 13).
// Not yet checked with Qt 6.11.2 and Orca 51.1 (Debian testing): the Orca and
// AT-SPI tests stop before, at the menus (scripts/tests-not-yet).
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit TMenuItemAccessible(QAction* Item);

  // The popup menu that shows the item, or null.
  static QMenu* OwningMenu(const QAction* Item);
  // The caption as read: "&" marks the mnemonic, "&&" is a literal "&".
  static QString WithoutMnemonicMarks(const QString& Caption);

  bool isValid() const override;
  QObject* object() const override;
  QWindow* window() const override;
  QAccessibleInterface* childAt(int X, int Y) const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int Index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* Child) const override;
  QString text(QAccessible::Text Kind) const override;
  void setText(QAccessible::Text Kind, const QString& Text) override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType Type) override;

  QStringList actionNames() const override;
  void doAction(const QString& ActionName) override;
  QStringList keyBindingsForAction(const QString& ActionName) const override;

 private:
  // The menu is looked up each time: one action may show in menus that come
  // and go, as a context menu does.
  QMenu* Menu() const;

  QPointer<QAction> Item;
};
