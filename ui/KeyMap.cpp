// SPDX-License-Identifier: MIT
#include "KeyMap.h"

#include <QKeyEvent>
#include <QKeySequence>

#include "keys.h"

namespace {

// A typed character that presses the key of its caption: a digit, an
// operator or "=".
bool PressesKeyOfItsCaption(char16_t C) { return IsDigitKey(C) || IsOperatorKey(C) || C == u'='; }

bool HasCommandModifier(const QKeyEvent* Event) {
  return Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

TKeyMap::TMeaning TKeyMap::Meaning(const QKeyEvent* Event, bool DisplayFocused, const QString& FocusedKey) {
  if (Event->matches(QKeySequence::Paste)) return {TCommand::Paste};
  if (Event->matches(QKeySequence::Copy)) return {TCommand::Copy};
  if (HasCommandModifier(Event)) return {};

  // F10 opens the gear menu, Shift+F10 the display's menu, as on Windows
  // and GNOME desktops.
  if (Event->key() == Qt::Key_F10)
    return {Event->modifiers() & Qt::ShiftModifier ? TCommand::DisplayMenu : TCommand::GearMenu};
  if (Event->key() == Qt::Key_Backspace) return {TCommand::Backspace};
  // Up and Down step through the journal while the display has the focus;
  // elsewhere they keep their usual meaning.
  if ((Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down) &&
      !(Event->modifiers() & Qt::ShiftModifier) && DisplayFocused)
    return {Event->key() == Qt::Key_Up ? TCommand::RecallOlder : TCommand::RecallNewer};
  // There is no decimal key: a typed separator would silently vanish, so
  // the user hears that it was not taken.
  if (Event->text() == QStringLiteral(".") || Event->text() == QStringLiteral(",")) return {TCommand::Refuse};

  // Enter presses a focused key, as Space does; anywhere else it is "=".
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
    return {TCommand::PressKey, FocusedKey.isEmpty() ? QStringLiteral("=") : FocusedKey};
  if (Event->key() == Qt::Key_Escape) return {TCommand::PressKey, QStringLiteral("C")};
  if (Event->text().size() == 1 && PressesKeyOfItsCaption(Event->text().front().unicode()))
    return {TCommand::PressKey, Event->text(), true};
  return {};
}

bool TKeyMap::IsClaimed(const QKeyEvent* Event) {
  if (HasCommandModifier(Event)) return false;
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
      return true;
    default:
      break;
  }
  if (Event->text().size() != 1) return false;
  return PressesKeyOfItsCaption(Event->text().front().unicode());
}
