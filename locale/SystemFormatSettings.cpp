// SPDX-License-Identifier: MIT
#include "SystemFormatSettings.h"

#include <QLocale>
#include <QString>

TFormatSettings SystemFormatSettings() {
  TFormatSettings Settings;
  const QString DecimalPoint = QLocale::system().decimalPoint();
  // front() needs a non-empty string, so an empty one leaves the default '.'; only the first
  // UTF-16 unit is kept.
  if (!DecimalPoint.isEmpty()) Settings.DecimalSeparator = DecimalPoint.front().unicode();
  return Settings;
}
