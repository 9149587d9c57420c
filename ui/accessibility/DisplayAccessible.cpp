// SPDX-License-Identifier: MIT
#include "DisplayAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Gives screen readers a read-only text view of the calculator's display. Qt asks the factory for
// an interface by class name, and a null answer leaves the object to other factories. The object
// made here keeps no copy of the text or selection: each query reads the line edit at that moment,
// and selection and cursor requests are passed on to it.
QAccessibleInterface* DisplayAccessibleFactory(const QString& ClassName, QObject* Object) {
  if (ClassName == QLatin1String("TDisplayEdit") && Object && Object->isWidgetType())
    return new TDisplayAccessible(static_cast<QLineEdit*>(Object));
  return nullptr;
}

}  // namespace

TDisplayAccessible::TDisplayAccessible(QLineEdit* Display)
    : QAccessibleWidget(Display, QAccessible::EditableText) {}

// The static initializer runs on the first call only, so calling this again registers nothing
// more.
void TDisplayAccessible::Install() {
  static const bool Installed = [] {
    QAccessible::installFactory(DisplayAccessibleFactory);
    return true;
  }();
  Q_UNUSED(Installed);
}

QLineEdit* TDisplayAccessible::Display() const { return static_cast<QLineEdit*>(widget()); }

void* TDisplayAccessible::interface_cast(QAccessible::InterfaceType Type) {
  // No EditableTextInterface: nothing outside the calculator writes here.
  if (Type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(Type);
}

// The read-only flag matches interface_cast, which offers the text for reading but no interface
// for editing it.
QAccessible::State TDisplayAccessible::state() const {
  QAccessible::State State = QAccessibleWidget::state();
  State.readOnly = true;
  State.selectableText = true;
  return State;
}

// The value is the text now shown; the other kinds, such as name and description, come from the
// widget.
QString TDisplayAccessible::text(QAccessible::Text Kind) const {
  if (Kind == QAccessible::Value) return Display()->text();
  return QAccessibleWidget::text(Kind);
}

// The end offset is exclusive: with "23" selected in "1234" the result is 1 and 3. With no
// selection, or an index other than 0, both are 0.
void TDisplayAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const {
  *StartOffset = *EndOffset = 0;
  if (SelectionIndex != 0 || !Display()->hasSelectedText()) return;
  *StartOffset = Display()->selectionStart();
  *EndOffset = *StartOffset + Display()->selectionLength();
}

int TDisplayAccessible::selectionCount() const { return Display()->hasSelectedText() ? 1 : 0; }

// A line edit holds a single selection, so adding one replaces the one before.
void TDisplayAccessible::addSelection(int StartOffset, int EndOffset) {
  setSelection(0, StartOffset, EndOffset);
}

void TDisplayAccessible::removeSelection(int SelectionIndex) {
  if (SelectionIndex == 0) Display()->deselect();
}

void TDisplayAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
  // QLineEdit wants a start and a length: offsets 1 and 3 become start 1, length 2.
  if (SelectionIndex == 0) Display()->setSelection(StartOffset, EndOffset - StartOffset);
}

int TDisplayAccessible::cursorPosition() const { return Display()->cursorPosition(); }

void TDisplayAccessible::setCursorPosition(int Position) { Display()->setCursorPosition(Position); }

QString TDisplayAccessible::text(int StartOffset, int EndOffset) const {
  // Without this check offsets 3 and 2 would give mid() a length of -1, which means the whole rest
  // of the text.
  if (StartOffset > EndOffset) return QString();
  return Display()->text().mid(StartOffset, EndOffset - StartOffset);
}

int TDisplayAccessible::characterCount() const { return int(Display()->text().size()); }

QRect TDisplayAccessible::characterRect(int Offset) const {
  // The display shows its text whole from the left of its text area.
  const QLineEdit* Edit = Display();
  QStyleOptionFrame Panel;
  Panel.initFrom(Edit);
  const QRect Area = Edit->style()
                         ->subElementRect(QStyle::SE_LineEditContents, &Panel, Edit)
                         .marginsRemoved(Edit->textMargins());
  const QFontMetrics Metrics(Edit->font());
  const QString Text = Edit->text();
  const int Left = Metrics.horizontalAdvance(Text.left(Offset));
  // In "12.5", offset 2 starts after the width of "12" and is as wide as "."; offset 4, past the
  // last character, gets zero width, as a caret position.
  const int Width = Offset < Text.size() ? Metrics.horizontalAdvance(Text.at(Offset)) : 0;
  const QRect Local(Area.left() + Left, Area.center().y() - Metrics.height() / 2, Width, Metrics.height());
  return QRect(Edit->mapToGlobal(Local.topLeft()), Local.size());
}

int TDisplayAccessible::offsetAtPoint(const QPoint& Point) const {
  return Display()->cursorPositionAt(Display()->mapFromGlobal(Point));
}

void TDisplayAccessible::scrollToSubstring(int, int) {}  // the text is always in view

// The whole text counts as one run, whatever the offset asked for.
QString TDisplayAccessible::attributes(int Offset, int* StartOffset, int* EndOffset) const {
  Q_UNUSED(Offset);
  *StartOffset = 0;
  *EndOffset = characterCount();
  return QString();
}
