#include "SystemFormatSettings.h"

#include <QLocale>
#include <QString>

TFormatSettings SystemFormatSettings() {
  TFormatSettings Settings;
  const QString DecimalPoint = QLocale::system().decimalPoint();
  // A separator that could be mistaken for part of a number is no separator.
  if (!DecimalPoint.isEmpty()) {
    const char16_t First = DecimalPoint.front().unicode();
    const bool Confusable = (First >= u'0' && First <= u'9') || First == u'E' || First == u'e' ||
                            First == u'+' || First == u'-' || First == u' ';
    if (!Confusable) Settings.DecimalSeparator = First;
  }
  return Settings;
}
