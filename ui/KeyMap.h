// SPDX-License-Identifier: MIT
// Which key does what in the window, and which keys the calculator claims
// before Qt looks for a shortcut.
#pragma once

#include <QString>

class QKeyEvent;

class TKeyMap {
 public:
  enum class TCommand {
    None,         // not the calculator's: the key keeps its usual meaning
    Paste,        // Ctrl+V, Shift+Insert
    Copy,         // Ctrl+C
    GearMenu,     // F10
    DisplayMenu,  // Shift+F10
    Backspace,
    RecallOlder,  // Up, with the display focused
    RecallNewer,  // Down, with the display focused
    Refuse,       // "." and ",": there is no decimal key
    PressKey,     // a keypad key, by its caption
  };

  struct TMeaning {
    TCommand Command = TCommand::None;
    QString Caption = {};  // PressKey: the caption of the key pressed
    bool Typed = false;    // PressKey: typed as the key's own character
  };

  // What the key means. DisplayFocused: the display has the keyboard focus;
  // FocusedKey: the caption of the keypad key that has it, or empty.
  static TMeaning Meaning(const QKeyEvent* Event, bool DisplayFocused, const QString& FocusedKey);

  // A key the calculator itself takes and no shortcut has: a digit, an
  // operator or "=", Enter, Escape or Backspace, with no Ctrl, Alt or Meta.
  // Claimed before Qt looks for a shortcut: the display's own check and the
  // search of every action's shortcut would cost more than the key itself.
  static bool IsClaimed(const QKeyEvent* Event);
};
