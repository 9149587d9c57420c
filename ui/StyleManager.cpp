// SPDX-License-Identifier: MIT
#include "StyleManager.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "ApplicationTitle.h"

namespace {

const QString kHighContrast = QStringLiteral("High Contrast");

QString SheetOf(const QString& Name) {
  QFile Sheet(TStyleManager::ResourcePath(Name));
  return Sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(Sheet.readAll()) : QString();
}

// Black on white, as GNOME's own high contrast: the pressed key and the
// selection inverted, a greyed out text still 7:1.
QPalette BlackOnWhite() {
  QPalette Colours(Qt::black, Qt::white);
  for (const QPalette::ColorRole Role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light,
                                         QPalette::Midlight, QPalette::AlternateBase, QPalette::ToolTipBase})
    Colours.setColor(Role, Qt::white);
  for (const QPalette::ColorRole Role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Highlight, QPalette::Dark,
        QPalette::Mid, QPalette::Shadow, QPalette::ToolTipText})
    Colours.setColor(Role, Qt::black);
  Colours.setColor(QPalette::HighlightedText, Qt::white);
  Colours.setColor(QPalette::BrightText, Qt::white);
  const QColor Greyed(0x59, 0x59, 0x59);
  for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    Colours.setColor(QPalette::Disabled, Role, Greyed);
  return Colours;
}

}  // namespace

TStyleManager::TStyleManager(const QString& Name, std::unique_ptr<THighContrast> Contrast)
    : FName(Name), FContrast(std::move(Contrast)) {
  TrySetStyle(Name, true);
  if (FContrast->IsOn()) Apply();
  connect(FContrast.get(), &THighContrast::Changed, this, &TStyleManager::Apply);
  // A palette(...) in a style sheet is resolved when the sheet is set.
  qApp->installEventFilter(this);
}

QString TStyleManager::ResourcePath(const QString& Name) {
  return QStringLiteral(":/styles/%1.qss").arg(Name);
}

bool TStyleManager::TrySetStyle(const QString& Name, bool ShowErrorDialog) {
  // A name is only ever a name: nothing in it may reach another resource.
  QFile Sheet(ResourcePath(Name));
  if (Name.isEmpty() || Name.contains(u'/') || !Sheet.open(QIODevice::ReadOnly)) {
    if (ShowErrorDialog) {
      QMessageBox Box(QMessageBox::Critical, ApplicationTitle(),
                      QStringLiteral("Style '%1' not found").arg(Name), QMessageBox::Close);
      Box.exec();
    }
    return false;
  }
  // Style sheets draw most predictably over Fusion, which ships inside Qt.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  qApp->setStyleSheet(QString::fromUtf8(Sheet.readAll()));
  return true;
}

bool TStyleManager::eventFilter(QObject* Watched, QEvent* Event) {
  // The system's colours changed (another contrast theme): the sheet takes
  // them only when it is set again.
  if (Event->type() == QEvent::ApplicationPaletteChange && Watched == qApp && !FApplying && FContrast->IsOn())
    Apply();
  return false;
}

void TStyleManager::Apply() {
  FApplying = true;
  if (FContrast->IsOn()) {
    // Without colours of the system's, the palette is the style's own.
    if (!FOwnColours && QApplication::palette() == QApplication::style()->standardPalette()) {
      QApplication::setPalette(BlackOnWhite());
      FOwnColours = true;
    }
    qApp->setStyleSheet(SheetOf(kHighContrast));
  } else {
    if (FOwnColours) QApplication::setPalette(QPalette());
    FOwnColours = false;
    qApp->setStyleSheet(SheetOf(FName));
  }
  FApplying = false;
}
