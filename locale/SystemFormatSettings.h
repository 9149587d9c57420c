// SPDX-License-Identifier: MIT
// The number format of the user's locale, as the calculator uses it.
#pragma once

#include "number_text.h"

// Reads the decimal separator of QLocale::system() (LC_ALL, LC_NUMERIC, LANG),
// which works even where the named locale is not generated on the system.
TFormatSettings SystemFormatSettings();
