// SPDX-License-Identifier: MIT
// Tells screen readers something the user should hear now: a result, a new
// number, the name of an operator that was clicked.
#pragma once

class QAccessibleInterface;
class QString;

class TAnnouncer {
 public:
  // Spoken as a change of the accessible description of the widget that has
  // the focus: screen readers read such a change out for the focused object.
  static void Say(const QString& Text);

 private:
  // How the platform's accessibility bridge hears of it; false when the
  // platform has no way of its own.
  static bool SayThroughPlatform(QAccessibleInterface* Focused, const QString& Text);
};
