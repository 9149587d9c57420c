// SPDX-License-Identifier: MIT
// Tells screen readers something the user should hear now: a result, a new
// number, the name of an operator that was clicked.
#pragma once

class QAccessibleInterface;
class QString;

class TAnnouncer {
 public:
  // Qt 6.8 and later: an announcement from the widget that has the focus.
  // Before: a change of that widget's accessible description, which screen
  // readers read out for the focused object.
  static void Say(const QString& Text);

  // After Backspace: the digits that went (empty when the whole number was
  // replaced) and the number left. Screen readers read a deletion from the
  // display themselves, as in any text field (Orca 43); Orca 48, which Qt
  // 6.8's announcements are heard by, reads none from a read-only field, so
  // there the digits that went are said too.
  static void SayTakenBack(const QString& Removed, const QString& Left);

 private:
  // Before Qt 6.8, how the platform's accessibility bridge hears of it;
  // false when the platform has no way of its own.
  static bool SayThroughPlatform(QAccessibleInterface* Focused, const QString& Text);
};
