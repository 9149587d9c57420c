// SPDX-License-Identifier: MIT
#include "ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitleFromPath(const QString& ExecutablePath) {
  QString Name = QFileInfo(ExecutablePath).fileName();
  // Without a dot indexOf gives -1 and the whole name stays; a name that starts with a dot gives
  // an empty title.
  Name.truncate(Name.indexOf(u'.') < 0 ? Name.size() : Name.indexOf(u'.'));
  return Name.left(1) + Name.mid(1).toLower();
}

QString ApplicationTitle() { return ApplicationTitleFromPath(QCoreApplication::applicationFilePath()); }
