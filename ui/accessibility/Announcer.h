// SPDX-License-Identifier: MIT
// Tells screen readers something the user should hear now: a result, a new
// number, the name of an operator that was clicked.
#pragma once

class QString;

class TAnnouncer {
 public:
  // Through the platform's own way of announcing a text while someone
  // listens; where there is none, a change of the focused widget's
  // accessible description, which screen readers read out for the focused
  // object. An empty text says nothing.
  static void Say(const QString& Text);

  // After Backspace: the digits that went (empty when the whole number was
  // replaced) and the number left. Screen readers read a deletion from the
  // display themselves, as in any text field (Orca 43); Orca 48, which Qt
  // 6.8's announcements are heard by, reads none from a read-only field, so
  // there the digits that went are said too (found in Orca 48.1's log with
  // Qt 6.8.2 on Debian 13; gated on Qt 6.8, which comes with Orca 48 there;
  // not yet checked with Orca 51.1 in Debian testing).
  // Windows' screen readers are told what they were told with Qt 6.4: the
  // number left.
  static void SayTakenBack(const QString& Removed, const QString& Left);

 private:
  // The platform's own way, chosen when the program is built (see
  // CMakeLists.txt beside this file); false when it has none now, so that
  // the description changes instead.
  static bool SayThroughPlatform(const QString& Text);
};
