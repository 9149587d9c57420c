// SPDX-License-Identifier: MIT
// The title of the application, shown as the caption of its message boxes:
// the executable's file name without its folder, cut at the first dot, with
// every letter after the first in lower case ("KALK.exe" gives "Kalk").
#pragma once

#include <QString>

QString ApplicationTitleFromPath(const QString& ExecutablePath);
QString ApplicationTitle();
