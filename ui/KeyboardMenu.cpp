// SPDX-License-Identifier: MIT
#include "KeyboardMenu.h"

#include <QAction>
#include <QMenu>

void TKeyboardMenu::ChooseFirstItem(QMenu* Menu) {
  for (QAction* Item : Menu->actions()) {
    // Separators are actions too, so they are skipped; if nothing qualifies, the active item stays
    // unchanged.
    if (Item->isVisible() && Item->isEnabled() && !Item->isSeparator()) {
      Menu->setActiveAction(Item);
      return;
    }
  }
}
