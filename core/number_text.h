// SPDX-License-Identifier: MIT
// Conversions between numbers and display text.
//
// The display shows exactly what FloatToStr produces, and every operator key
// reads the display back with StrToFloatDef, so both follow fixed rules rather
// than whatever the C library happens to do:
//  - FloatToStr: general format, 15 significant digits. The exact binary value
//    is first taken to 18 significant digits, rounded to nearest, and that
//    18-digit figure is then rounded half-up at the 15th digit.
//  - StrToFloatDef: spaces, optional sign, digits with at most one decimal
//    separator, optional exponent, spaces; else "NAN", "INF", "+INF", "-INF"
//    (any case); anything else gives the default. The result is the correctly
//    rounded double; magnitudes beyond the double range read as infinities.
#pragma once

#include <string>
#include <string_view>

struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
};

// True when S reads as a number by the rules of StrToFloatDef; Value is then
// that number.
bool TryStrToFloat(std::u16string_view S, double& Value, const TFormatSettings& FormatSettings);
double StrToFloatDef(std::u16string_view S, double Default, const TFormatSettings& FormatSettings);
std::u16string FloatToStr(double Value, const TFormatSettings& FormatSettings);
