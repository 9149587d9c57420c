// SPDX-License-Identifier: MIT
// What assistive technologies see of a popup menu: its items in order, each
// told by TMenuItemAccessible. Qt's own interface for a menu counts only
// plain items and separators among its children, so a check item of ours
// would be lost from it: with Qt 6.4.2 and Orca 43.1 (Debian 12), items of
// ours alone stood at index -1, and Orca took the focus for a dead object
// and said nothing.
// Not yet checked with Qt 6.11.2 and Orca 51.1 (Debian testing): the Orca and
// AT-SPI tests stop before, at the menus (scripts/tests-not-yet).
#pragma once

#include <QAccessibleWidget>

class QMenu;

class TMenuAccessible : public QAccessibleWidget {
 public:
  explicit TMenuAccessible(QMenu* Menu);

  // Makes every QMenu and its items use these interfaces; once is enough.
  static void Install();

  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int Index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* Child) const override;
  QAccessibleInterface* childAt(int X, int Y) const override;
  QString text(QAccessible::Text Kind) const override;

 private:
  QMenu* Menu() const;
};
