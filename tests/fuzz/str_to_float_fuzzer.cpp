// SPDX-License-Identifier: MIT
// Text to number on arbitrary UTF-16 text and separators. Every text in the
// number grammar must read as the value strtod gives for the same text written
// in ASCII; every other text (the special ones aside) as the default.

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "number_text.h"

namespace {

constexpr double kDefault = 12345.25;

bool IsPlainAscii(char16_t C) {
  return (C >= u'0' && C <= u'9') || C == u'+' || C == u'-' || C == u'e' || C == u'E';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const TFormatSettings Settings{PickSeparator(Data[0])};
  std::u16string Text = Utf16FromBytes(Data + 1, Size - 1);
  // Bias towards the interesting alphabet: map most bytes onto it.
  if (Size % 3 != 0) {
    const char16_t Alphabet[] = {u'0', u'1', u'5', u'9', u' ',
                                 u'+', u'-', u'e', u'E', Settings.DecimalSeparator};
    for (char16_t& C : Text) C = Alphabet[C % (sizeof Alphabet / sizeof Alphabet[0])];
  }
  const double Value = StrToFloatDef(Text, kDefault, Settings);

  // The oracle only judges texts of digits, signs, exponent letters, the
  // separator and spaces, with spaces only at the ends.
  size_t First = Text.find_first_not_of(u' ');
  size_t Last = Text.find_last_not_of(u' ');
  if (First == std::u16string::npos) {
    if (Value != kDefault) std::abort();
    return 0;
  }
  std::string Ascii;
  for (size_t i = First; i <= Last; ++i) {
    const char16_t C = Text[i];
    if (C == Settings.DecimalSeparator) {
      Ascii.push_back('.');
    } else if (IsPlainAscii(C)) {
      Ascii.push_back(char(C));
    } else {
      return 0;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
  char* End = nullptr;
  const double Expected = std::strtod(Ascii.c_str(), &End);
  const bool WholeText = End == Ascii.c_str() + Ascii.size() && !Ascii.empty();
  if (WholeText) {
    if (std::memcmp(&Value, &Expected, sizeof Value) != 0) std::abort();
  } else if (Value != kDefault) {
    std::abort();
  }
  return 0;
}
