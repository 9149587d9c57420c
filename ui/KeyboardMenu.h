// SPDX-License-Identifier: MIT
// A menu opened from the keyboard starts on its first item that can be
// chosen, as GTK's and Windows' menus do: the keys have an item to move
// from, and screen readers say it at once instead of nothing until the next
// key. A menu opened by the mouse starts on none.
#pragma once

class QMenu;

class TKeyboardMenu {
 public:
  // Chooses the first enabled item of Menu, which is shown.
  static void ChooseFirstItem(QMenu* Menu);

  // The arrow keys stop on Menu's unavailable items too, as in Windows'
  // menus, so that screen readers say each with its state ("Вставить
  // grayed" with an empty clipboard, «Журнал пуст» in an empty journal)
  // instead of skipping what the user cannot learn of otherwise. The item
  // stays greyed out and cannot be chosen; the style sheet draws no
  // highlight on it.
  static void ReachUnavailableItems(QMenu* Menu);
};
