// SPDX-License-Identifier: MIT
#include "KeyButton.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <cmath>

namespace {

// A key shows a handful of looks (at rest, pressed, under the pointer, and
// these at each scale); more than this means something else changes, and
// the kept looks start afresh.
constexpr int kMostLooksKept = 8;

}  // namespace

bool TKeyButton::Keepable(const QStyleOptionButton& Option) const {
  // A focused key's face is drawn with a gradient, whose steps fall on
  // other rows when it is drawn elsewhere than in the window; at a
  // fractional scale a key's edges fall between pixels. Those looks are
  // always drawn in place.
  const qreal Ratio = devicePixelRatioF();
  return !FRendering && !(Option.state & QStyle::State_HasFocus) && Ratio == std::floor(Ratio);
}

QString TKeyButton::LookKey(const QStyleOptionButton& Option) const {
  // Everything the style reads from the option, and the scale it is drawn at.
  return QStringLiteral("%1 %2 %3 %4x%5 %6 %7 %8 %9")
      .arg(uint(Option.state))
      .arg(uint(Option.features))
      .arg(Option.direction)
      .arg(Option.rect.width())
      .arg(Option.rect.height())
      .arg(devicePixelRatioF())
      .arg(Option.palette.cacheKey())
      .arg(Option.icon.cacheKey())
      .arg(Option.text);
}

void TKeyButton::paintEvent(QPaintEvent* Event) {
  QStyleOptionButton Option;
  initStyleOption(&Option);
  if (!Keepable(Option)) {
    QPushButton::paintEvent(Event);
    return;
  }
  const QString Key = LookKey(Option);
  if (const auto Look = FLooks.constFind(Key); Look != FLooks.constEnd()) {
    QPainter Painter(this);
    Painter.drawPixmap(0, 0, *Look);
    return;
  }
  QPushButton::paintEvent(Event);
  // A look is kept once it is shown again, after that paint is over: most
  // keys are never pressed, and their looks at rest would only take memory.
  if (!FSeen.contains(Key)) {
    if (FSeen.size() >= kMostLooksKept) FSeen.clear();
    FSeen.insert(Key);
  } else if (!FKeepQueued) {
    FKeepQueued = true;
    QTimer::singleShot(0, this, &TKeyButton::KeepLook);
  }
}

void TKeyButton::KeepLook() {
  FKeepQueued = false;
  if (!isVisible() || size().isEmpty()) return;
  QStyleOptionButton Option;
  initStyleOption(&Option);
  const QString Key = LookKey(Option);
  if (!Keepable(Option) || FLooks.contains(Key)) return;
  if (FLooks.size() >= kMostLooksKept) FLooks.clear();
  // The pixmap holds what the window shows there: the rounded corners let
  // the parents' backgrounds through, so they are drawn first, each as the
  // window draws it (only a window and a widget that fills its background
  // paint under their own paint event).
  const qreal Ratio = devicePixelRatioF();
  QPixmap Kept(size() * Ratio);
  Kept.setDevicePixelRatio(Ratio);
  QList<QWidget*> Parents;
  for (QWidget* Parent = parentWidget(); Parent; Parent = Parent->parentWidget()) {
    Parents.prepend(Parent);
    if (Parent->isWindow()) break;
  }
  for (QWidget* Parent : Parents) {
    const QRect Here(mapTo(Parent, QPoint(0, 0)), size());
    const bool FillsBackground = Parent->isWindow() || Parent->autoFillBackground();
    Parent->render(&Kept, QPoint(), QRegion(Here),
                   FillsBackground ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
  }
  FRendering = true;
  render(&Kept, QPoint(), QRegion(), QWidget::RenderFlags());
  FRendering = false;
  FLooks.insert(Key, Kept);
}

void TKeyButton::Forget() {
  FLooks.clear();
  FSeen.clear();
}

void TKeyButton::changeEvent(QEvent* Event) {
  QPushButton::changeEvent(Event);
  // A new style sheet, palette or font may change any look, the parents'
  // backgrounds included.
  switch (Event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
      Forget();
      break;
    default:
      break;
  }
}

void TKeyButton::resizeEvent(QResizeEvent* Event) {
  QPushButton::resizeEvent(Event);
  Forget();  // the parents' backgrounds lie elsewhere now
}

bool TKeyButton::event(QEvent* Event) {
  // The key's role is a property the style sheet selects on; a key moved
  // has other parts of its parents' backgrounds behind it.
  if (Event->type() == QEvent::DynamicPropertyChange || Event->type() == QEvent::Move) Forget();
  return QPushButton::event(Event);
}
