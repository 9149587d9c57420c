// SPDX-License-Identifier: MIT
#include "StyleManager.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStyleFactory>

#include "ApplicationTitle.h"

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
