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
  // A paste: the number shown, once; a refused one is said to be refused
  // (the bell, which screen readers do not voice, rings too). Chosen from
  // the display's menu, the number is not told when the focus goes back to
  // the display: screen readers read the display, its new number included,
  // as the focus comes back to it ("Дисплей read only text. 5").
  static void Pasted(const TKeyEffect& Effect, bool FromMenu);
  // A journal line's result taken into the display from the display's
  // menu: heard as a number pasted from it is.
  static void Recalled(const TKeyEffect& Effect);
  // Up or Down through the journal: the line's result, told each step
  // once, whether or not the text changes (screen readers drop a change of
  // the display they cannot explain: Orca 43 and Orca 48).
  static void Stepped(const TKeyEffect& Effect);
  // A typed decimal separator, which no key takes: said to be refused.
  static void SeparatorRefused();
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

  // While one lives, screen readers are not told that the display's caret
  // moved: the program's own change of the text (a longer or shorter
  // number) moves it, and a screen reader would read the line it lands on
  // after a click or Up, Down (Orca 43 and Orca 48), besides what the
  // program says. What the text became they are still told.
  class TCaretMovesUntold {
   public:
    TCaretMovesUntold();
    ~TCaretMovesUntold();
    TCaretMovesUntold(const TCaretMovesUntold&) = delete;
    TCaretMovesUntold& operator=(const TCaretMovesUntold&) = delete;
  };
};
