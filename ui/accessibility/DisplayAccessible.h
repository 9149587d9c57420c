// SPDX-License-Identifier: MIT
// What assistive technologies see of the display: a text they can read,
// select in and follow, but not edit. Qt's own interface for a line edit
// lets them rewrite even a read-only one: with Qt 6.4.2 (Debian 12) AT-SPI's
// setTextContents rewrote the display (Qt's replaceText calls setText), as
// the screen_reader test tries. No Qt release is known to refuse it, so no
// version gate. Not yet checked with Qt 6.11.2 (Debian testing): the
// screen_reader test stops before, at the display's menu.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

class TDisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TDisplayAccessible(QLineEdit* Display);

  // Makes every TDisplayEdit use this interface; once is enough.
  static void Install();

  void* interface_cast(QAccessible::InterfaceType Type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text Kind) const override;

  void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override;
  int selectionCount() const override;
  void addSelection(int StartOffset, int EndOffset) override;
  void removeSelection(int SelectionIndex) override;
  void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int Position) override;
  QString text(int StartOffset, int EndOffset) const override;
  int characterCount() const override;
  QRect characterRect(int Offset) const override;
  int offsetAtPoint(const QPoint& Point) const override;
  void scrollToSubstring(int StartIndex, int EndIndex) override;
  QString attributes(int Offset, int* StartOffset, int* EndOffset) const override;

 private:
  QLineEdit* Display() const;
};
