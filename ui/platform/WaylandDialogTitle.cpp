// SPDX-License-Identifier: MIT
#include "WaylandDialogTitle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>

#include "WaylandNative.h"

void TWaylandDialogTitle::Add(QMessageBox* Box) {
  if (!RunsOnWayland()) return;
  // The parent's frame tells whether Qt draws frames here: it has margins
  // only where Qt draws it itself.
  const QWidget* Parent = Box->parentWidget();
  const QWindow* ParentHandle = Parent ? Parent->window()->windowHandle() : nullptr;
  if (!ParentHandle || ParentHandle->frameMargins().isNull()) return;
  Box->setWindowFlags(Box->windowFlags() | Qt::FramelessWindowHint);
  new TWaylandDialogTitle(Box);
}

TWaylandDialogTitle::TWaylandDialogTitle(QMessageBox* Box) : QWidget(Box), FBox(Box) {
  setObjectName(QStringLiteral("dialogTitleBar"));
  setAttribute(Qt::WA_StyledBackground);
  auto* Title = new QLabel(Box->windowTitle(), this);
  Title->setObjectName(QStringLiteral("dialogTitle"));
  auto* Close = new QToolButton(this);
  Close->setObjectName(QStringLiteral("dialogClose"));
  Close->setText(QStringLiteral("×"));
  Close->setAccessibleName(QStringLiteral("Закрыть"));
  Close->setFocusPolicy(Qt::NoFocus);
  connect(Close, &QToolButton::clicked, Box, &QWidget::close);
  auto* Row = new QHBoxLayout(this);
  Row->setContentsMargins(0, 0, 0, 0);
  Row->addWidget(Title, 1);
  Row->addWidget(Close);
  // The box's own layout makes room above its text; the bar follows the
  // box's width.
  ensurePolished();
  if (QLayout* BoxLayout = Box->layout()) {
    QMargins Margins = BoxLayout->contentsMargins();
    Margins.setTop(Margins.top() + sizeHint().height());
    BoxLayout->setContentsMargins(Margins);
  }
  Box->installEventFilter(this);
}

bool TWaylandDialogTitle::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FBox && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show))
    setGeometry(1, 1, FBox->width() - 2, sizeHint().height());  // inside the box's border
  return QWidget::eventFilter(Watched, Event);
}

void TWaylandDialogTitle::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && window()->windowHandle())
    window()->windowHandle()->startSystemMove();
  QWidget::mousePressEvent(Event);
}
