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

 private:
  // The platform's own way, chosen when the program is built (see
  // CMakeLists.txt beside this file); false when it has none now, so that
  // the description changes instead.
  static bool SayThroughPlatform(const QString& Text);
};
