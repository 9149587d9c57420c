// SPDX-License-Identifier: MIT
#include "DisplayMenu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "KeyboardMenu.h"
#include "journal.h"

namespace {

// How many of the journal's lines its submenu shows, the newest; the copy
// has them all.
constexpr std::size_t kJournalLinesShown = 20;

}  // namespace

TDisplayMenu::TDisplayMenu(QWidget* Window, QLineEdit* Display, const TActions& Actions,
                           const TJournal& Journal)
    : QObject(Window),
      FDisplay(Display),
      FActions(Actions),
      FJournal(Journal),
      // Both menus live as long as the window. Screen readers keep what they
      // learnt of an item, its menu included; a menu made anew for each
      // showing would leave the shared items (Copy, Paste, ...) belonging,
      // for them, to a menu that no longer exists, and its items would go
      // unread.
      FMenu(new QMenu(Window)),
      // The submenu is the window's child too, not the menu's: window
      // managers expect a popup to be transient for a window they manage,
      // and mutter warns about one transient for another popup.
      FJournalMenu(new QMenu(QStringLiteral("Журнал"), Window)) {
  FMenu->setAttribute(Qt::WA_WindowPropagation);
  FJournalMenu->setAttribute(Qt::WA_WindowPropagation);
  TKeyboardMenu::ReachUnavailableItems(FMenu);
  TKeyboardMenu::ReachUnavailableItems(FJournalMenu);
  FMenu->addAction(FActions.Copy);
  FMenu->addAction(FActions.Paste);
  FMenu->addSeparator();
  FMenu->addAction(FActions.SelectAll);
  FMenu->addSeparator();
  FMenu->addMenu(FJournalMenu);
  connect(FDisplay, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& Position) { Popup(Position, TOpenedBy::Mouse); });
  // The Menu key asks for the menu as a right click does, but by the
  // keyboard; only the event says which.
  FDisplay->installEventFilter(this);
}

bool TDisplayMenu::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FDisplay && Event->type() == QEvent::ContextMenu) {
    const auto* Request = static_cast<QContextMenuEvent*>(Event);
    if (Request->reason() == QContextMenuEvent::Keyboard) {
      Popup(Request->pos(), TOpenedBy::Keyboard);
      return true;
    }
  }
  return QObject::eventFilter(Watched, Event);
}

void TDisplayMenu::Popup(const QPoint& Position, TOpenedBy OpenedBy) {
  FillJournalMenu();
  FActions.Paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
  FActions.SelectAll->setEnabled(FDisplay->selectedText() != FDisplay->text());
  // The item is chosen once the menu is up (the first thing its own event
  // loop does): screen readers say an item only of a menu that is shown.
  if (OpenedBy == TOpenedBy::Keyboard)
    QMetaObject::invokeMethod(
        FMenu, [this] { TKeyboardMenu::ChooseFirstItem(FMenu); }, Qt::QueuedConnection);
  FMenu->exec(FDisplay->mapToGlobal(Position));
  // The chosen item has done its work: the lines go, so that none of them
  // can recall a line the journal no longer has at that place.
  FJournalMenu->clear();
}

void TDisplayMenu::FillJournalMenu() {
  FJournalMenu->clear();  // filled afresh each time; the window's own items are only taken out
  if (FJournal.IsEmpty()) {
    FJournalMenu->addAction(QStringLiteral("Журнал пуст"))->setEnabled(false);
    AddKeepingItems();
    return;
  }
  for (std::size_t Shown = 0; Shown < std::min(FJournal.Count(), kJournalLinesShown); ++Shown) {
    const std::size_t Index = FJournal.Count() - 1 - Shown;
    // Numbers have no "&", so the text shows as it stands.
    QAction* Line = FJournalMenu->addAction(QString::fromStdU16String(FJournal.Line(Index)));
    connect(Line, &QAction::triggered, this, [this, Index] { emit RecallChosen(Index); });
  }
  FJournalMenu->addSeparator();
  FJournalMenu->addAction(FActions.CopyJournal);
  FJournalMenu->addAction(FActions.ClearJournal);
  AddKeepingItems();
}

void TDisplayMenu::AddKeepingItems() {
  if (!FActions.KeepJournal->isVisible()) return;
  FJournalMenu->addSeparator();
  FJournalMenu->addAction(FActions.KeepJournal);
  FJournalMenu->addAction(FActions.JournalTrouble);  // shown while there is trouble
}
