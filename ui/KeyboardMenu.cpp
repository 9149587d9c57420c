// SPDX-License-Identifier: MIT
#include "KeyboardMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The application's style, but for the one hint that lets a menu's
// current item be an unavailable one.
class TUnavailableItemsReached : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Returned) const override {
    if (Hint == SH_Menu_AllowActiveAndDisabled) return 1;
    return QProxyStyle::styleHint(Hint, Option, Widget, Returned);
  }
};

}  // namespace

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

void TKeyboardMenu::ReachUnavailableItems(QMenu* Menu) {
  // A proxy of its own makes a new style of the application's kind to
  // stand on; the menu owns it.
  auto* Style = new TUnavailableItemsReached(QStyleFactory::create(QApplication::style()->name()));
  Style->setParent(Menu);
  Menu->setStyle(Style);
}
