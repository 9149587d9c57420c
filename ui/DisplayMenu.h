// SPDX-License-Identifier: MIT
// The display's own menu: copy, paste, select all, and the journal's submenu
// with its newest lines, then copying and clearing the whole journal.
#pragma once

#include <QObject>
#include <cstddef>

QT_BEGIN_NAMESPACE
class QAction;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;
QT_END_NAMESPACE
class TJournal;

class TDisplayMenu : public QObject {
  Q_OBJECT

 public:
  // The window's own actions, which the menu shows; what they do the window
  // decides.
  struct TActions {
    QAction* Copy;
    QAction* Paste;
    QAction* SelectAll;
    QAction* CopyJournal;
    QAction* ClearJournal;
    // Keeping the journal across runs, and why it is not kept when it
    // cannot be (shown only then).
    QAction* KeepJournal;
    QAction* JournalTrouble;
  };

  // Both menus are made here once and belong to Window: they live as long
  // as it does.
  TDisplayMenu(QWidget* Window, QLineEdit* Display, const TActions& Actions, const TJournal& Journal);

  // How the menu was asked for: from the keyboard it starts on its first
  // item, from the mouse on none.
  enum class TOpenedBy { Mouse, Keyboard };

  // Shows the menu at Position on the display; returns once it has closed
  // and the chosen item has done its work. A right click and the Menu key on
  // the display open it by themselves.
  void Popup(const QPoint& Position, TOpenedBy OpenedBy);

 signals:
  // A journal line was chosen (Index 0 the oldest).
  void RecallChosen(std::size_t Index);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FillJournalMenu();
  void AddKeepingItems();

  QLineEdit* FDisplay;
  TActions FActions;
  const TJournal& FJournal;
  QMenu* FMenu;
  QMenu* FJournalMenu;  // the submenu
};
