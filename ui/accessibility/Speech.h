// SPDX-License-Identifier: MIT
// What screen readers are told, and when, beyond what they read themselves
// of the display and the keys: each moment's text, from what the engine
// says a key, a paste, a recall or Backspace did.
#pragma once

#include <QString>

struct TKeyEffect;
class QMenu;

class TSpeech {
 public:
  // The name a screen reader says for the key of the given caption.
  static QString KeyName(const QString& Caption);

  // A keypad key pressed: clicked, or by Space or Enter on it, or Typed as
  // its own character. Screen readers echo a typed digit or operator
  // themselves; anything else is told here: an operator by its name, any
  // other key by the number it leaves shown. A division by zero is not:
  // its message box is read out instead.
  static void KeyPressed(const TKeyEffect& Effect, const QString& Caption, bool Typed);
  // A paste taken: the number shown, once (a refused one only rings the
  // bell).
  static void Pasted(const TKeyEffect& Effect);
  // A journal line's result taken into the display: heard as a pasted
  // number is.
  static void Recalled(const TKeyEffect& Effect);
  // Up or Down through the journal. Screen readers read the line the caret
  // lands on themselves once the text has changed, so only a number shown
  // again unchanged is told.
  static void Stepped(const TKeyEffect& Effect);
  // Backspace: the digit that went and what the display now holds (the
  // display reports only the digit it lost, never the whole old number).
  static void TakenBack(const TKeyEffect& Effect);

  // Qt gives the focus back when a menu closes without telling screen
  // readers, which would go on reading the closed menu's item; so they are
  // told of the focus again once the menu has gone. Seen with Qt 6.4.2 and
  // Orca 43.1 (Debian 12); not known to be mended upstream. Not yet checked
  // with Qt 6.11.2 and Orca 51.1 (Debian testing), whose menus do not open
  // in the tests yet.
  static void TellFocusAfterClosing(QMenu* Menu);
};
