// SPDX-License-Identifier: MIT
#include "DisplayEdit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

#include "DisplayAccessible.h"

namespace {

// QLineEdit keeps this much room on either side of its text.
constexpr int kLineEditMargin = 2;

// The widest text a result can have: a sign, fifteen digits, the separator
// and the longest exponent (every digit is as wide as every other).
const QString kWidestResult = QStringLiteral("-8,88888888888888E-308");

// No screen is wide enough for this many characters at the smallest font, so
// longer texts are not measured at all, and only this much of them is laid out.
constexpr int kLongestMeasured = 1024;

}  // namespace

TDisplayEdit::TDisplayEdit(QWidget* Parent) : QLineEdit(Parent) { TDisplayAccessible::Install(); }

void TDisplayEdit::ShowText(const QString& Text, TKeptEnd KeptEnd) {
  FKeptEnd = KeptEnd;
  if (Text.size() < text().size() && text().startsWith(Text)) {
    // Only the end taken back (Backspace): only that end is removed, so
    // screen readers hear what went, as in any text field, and not the
    // whole old number.
    setSelection(int(Text.size()), int(text().size() - Text.size()));
    del();
  } else if (text() != Text) {
    setText(Text);
  }
  FitText();
  // The new text goes on screen now, before whatever else the same key
  // changes (its button's pressed look) is painted: a posted update would
  // paint it with the rest, and flush it only once all of it is done.
  repaint();
}

QRect TDisplayEdit::TextArea() const {
  QStyleOptionFrame Panel;
  initStyleOption(&Panel);
  const QRect Contents = style()->subElementRect(QStyle::SE_LineEditContents, &Panel, this);
  return Contents.marginsRemoved(textMargins()).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

int TDisplayEdit::TextWidth(const QString& Text, int FontPixels) const {
  QFont Candidate = font();
  Candidate.setPixelSize(FontPixels);
  // The line edit scrolls once its text and one pixel more exceed the area.
  return int(std::ceil(QFontMetricsF(Candidate).horizontalAdvance(Text))) + 1;
}

bool TDisplayEdit::Fits(int FontPixels, int Width) const {
  if (text().size() > kLongestMeasured) return false;
  return TextWidth(text(), FontPixels) <= Width;
}

QSize TDisplayEdit::minimumSizeHint() const {
  const QSize Hint = QLineEdit::minimumSizeHint();
  const int Widest = std::max(TextWidth(kWidestResult, SmallestFontPixels),
                              TextWidth(QString(kWidestResult).replace(u',', u'.'), SmallestFontPixels));
  return {std::max(Hint.width(), Widest + width() - TextArea().width()), Hint.height()};
}

void TDisplayEdit::FitText() {
  if (FFitting) return;
  FFitting = true;
  const int Width = TextArea().width();
  int Pixels = LargestFontPixels;
  if (!Fits(Pixels, Width)) {
    // A text's width grows about in proportion to its font: start near the
    // answer, then step to the largest size that fits.
    QFont Largest = font();
    Largest.setPixelSize(LargestFontPixels);
    const double WidthAtLargest = QFontMetricsF(Largest).horizontalAdvance(text().left(kLongestMeasured + 1));
    Pixels = std::clamp(int(LargestFontPixels * Width / std::max(WidthAtLargest, 1.0)), SmallestFontPixels,
                        LargestFontPixels - 1);
    while (Pixels > SmallestFontPixels && !Fits(Pixels, Width)) --Pixels;
    while (Pixels < LargestFontPixels - 1 && Fits(Pixels + 1, Width)) ++Pixels;
  }
  FElided = !Fits(Pixels, Width);
  if (font().pixelSize() != Pixels) {
    QFont Fitted = font();
    Fitted.setPixelSize(Pixels);
    setFont(Fitted);
  }
  FFitting = false;
  update();
}

void TDisplayEdit::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  FitText();
}

void TDisplayEdit::changeEvent(QEvent* Event) {
  QLineEdit::changeEvent(Event);
  // A new style sheet or a new family changes the room and the widths.
  if (Event->type() == QEvent::StyleChange || Event->type() == QEvent::FontChange) FitText();
}

void TDisplayEdit::keyReleaseEvent(QKeyEvent* Event) {
  // QLineEdit restarts its text cursor's blinking on every key release and
  // repaints the cursor's place (Qt 6.4): a read-only display shows no
  // cursor, and that paint would cost as much as the new text's own. Not yet
  // checked with Qt 6.11 (Debian testing).
  if (isReadOnly()) {
    QWidget::keyReleaseEvent(Event);
    return;
  }
  QLineEdit::keyReleaseEvent(Event);
}

void TDisplayEdit::paintEvent(QPaintEvent* Event) {
  if (!FElided) {
    QLineEdit::paintEvent(Event);
    return;
  }
  // Too long even for the smallest font: the line edit would scroll without
  // a sign that anything is hidden, so the text is cut here with a mark.
  QPainter Painter(this);
  QStyleOptionFrame Panel;
  initStyleOption(&Panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &Panel, &Painter, this);
  const QRect Area = TextArea();
  const bool KeepEnd = FKeptEnd == TKeptEnd::End;
  const QString Part = KeepEnd ? text().right(kLongestMeasured) : text().left(kLongestMeasured);
  const QString Shown =
      fontMetrics().elidedText(Part, KeepEnd ? Qt::ElideLeft : Qt::ElideRight, Area.width());
  const QRect Drawn = Painter.boundingRect(Area, Qt::AlignLeft | Qt::AlignVCenter, Shown);
  if (hasSelectedText()) {
    Painter.fillRect(Drawn, palette().brush(QPalette::Highlight));
    Painter.setPen(palette().color(QPalette::HighlightedText));
  } else {
    Painter.setPen(palette().color(QPalette::Text));
  }
  Painter.drawText(Area, Qt::AlignLeft | Qt::AlignVCenter, Shown);
}
