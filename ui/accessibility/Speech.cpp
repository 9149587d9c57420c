// SPDX-License-Identifier: MIT
#include "Speech.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <string_view>

#include "Announcer.h"
#include "calculator.h"
#include "keys.h"

namespace {

// Name is UTF-8 and has to be decoded with fromUtf8 before it is said.
struct TKeyName {
  std::u16string_view Caption;
  const char* Name;
};
constexpr TKeyName KeyNames[] = {
    {u"0", "ноль"},     {u"1", "один"},      {u"2", "два"},   {u"3", "три"},
    {u"4", "четыре"},   {u"5", "пять"},      {u"6", "шесть"}, {u"7", "семь"},
    {u"8", "восемь"},   {u"9", "девять"},    {u"+", "плюс"},  {u"-", "минус"},
    {u"*", "умножить"}, {u"/", "разделить"}, {u"=", "равно"}, {u"C", "сбросить"},
};

QString Shown(const TKeyEffect& Effect) { return QString::fromStdU16String(Effect.Display); }

// What is said for input that nothing takes, besides the bell.
const char* const kPasteRefused = "Не вставлено";
const char* const kSeparatorRefused = "Только целые числа";

// Matches the display by its class name; false too when no widget of the program has the focus.
bool FocusOnDisplay() {
  const QWidget* Focused = QApplication::focusWidget();
  return Focused && Focused->inherits("TDisplayEdit");
}

// Every accessibility event but a moved caret goes on to the platform, as
// if no handler were installed.
QAccessible::UpdateHandler HandlerOutside = nullptr;
void AllButCaretMoves(QAccessibleEvent* Event) {
  if (Event->type() == QAccessible::TextCaretMoved) return;
  // updateAccessibility calls whichever handler is installed, so this one steps aside first; left
  // in place, it would call itself without end.
  QAccessible::installUpdateHandler(HandlerOutside);
  QAccessible::updateAccessibility(Event);
  QAccessible::installUpdateHandler(&AllButCaretMoves);
}

}  // namespace

// The whole caption must match: "7" gives "семь", while a caption not in the table comes back
// unchanged.
QString TSpeech::KeyName(const QString& Caption) {
  const std::u16string Key = Caption.toStdU16String();
  for (const TKeyName& Named : KeyNames)
    if (Named.Caption == Key) return QString::fromUtf8(Named.Name);
  return Caption;
}

void TSpeech::KeyPressed(const TKeyEffect& Effect, const QString& Caption, bool Typed) {
  if (Effect.DivisionByZero || Caption.isEmpty()) return;
  const char16_t Key = Caption.front().unicode();
  // A typed digit ends here, but the same digit clicked goes on and has the number shown read out.
  if (Typed && (IsDigitKey(Key) || IsOperatorKey(Key))) return;  // echoed
  TAnnouncer::Say(IsOperatorKey(Key) ? KeyName(Caption) : Shown(Effect));
}

void TSpeech::Pasted(const TKeyEffect& Effect, bool FromMenu) {
  // An effect that tests false means nothing was taken, so there is no new number to say.
  if (!Effect) {
    TAnnouncer::Say(QString::fromUtf8(kPasteRefused));
    return;
  }
  if (Effect.DivisionByZero || (FromMenu && FocusOnDisplay())) return;
  TAnnouncer::Say(Shown(Effect));
}

void TSpeech::Recalled(const TKeyEffect& Effect) {
  if (Effect && !FocusOnDisplay()) TAnnouncer::Say(Shown(Effect));
}

// Unlike Recalled, this speaks even with the focus on the display.
void TSpeech::Stepped(const TKeyEffect& Effect) {
  if (Effect) TAnnouncer::Say(Shown(Effect));
}

void TSpeech::SeparatorRefused() { TAnnouncer::Say(QString::fromUtf8(kSeparatorRefused)); }

void TSpeech::TakenBack(const TKeyEffect& Effect) {
  if (Effect.DisplayChanged)
    TAnnouncer::SayTakenBack(QString::fromStdU16String(Effect.TakenBack), Shown(Effect));
}

// The earlier handler is kept in one variable for the whole file, so only one of these may live at
// a time.
TSpeech::TCaretMovesUntold::TCaretMovesUntold() {
  HandlerOutside = QAccessible::installUpdateHandler(&AllButCaretMoves);
}

TSpeech::TCaretMovesUntold::~TCaretMovesUntold() { QAccessible::installUpdateHandler(HandlerOutside); }

// Call once for each menu, as every call adds another connection. aboutToHide comes before the
// menu is hidden; the queued call runs later, from the event loop, and looks up the focus only
// then. It is dropped if the menu is destroyed first.
void TSpeech::TellFocusAfterClosing(QMenu* Menu) {
  QObject::connect(
      Menu, &QMenu::aboutToHide, Menu,
      [] {
        if (QWidget* Focused = QApplication::focusWidget()) {
          QAccessibleEvent FocusBack(Focused, QAccessible::Focus);
          QAccessible::updateAccessibility(&FocusBack);
        }
      },
      Qt::QueuedConnection);
}
