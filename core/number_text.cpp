#include "number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr int kExpandedDigits = 18;  // exact value taken to this many digits first
constexpr int kShownDigits = 15;     // then rounded half-up to this many

bool IsAsciiDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

char16_t AsciiUpper(char16_t C) { return (C >= u'a' && C <= u'z') ? char16_t(C - u'a' + u'A') : C; }

bool EqualsIgnoringAsciiCase(std::u16string_view Text, std::u16string_view Upper) {
  if (Text.size() != Upper.size()) return false;
  for (size_t i = 0; i < Text.size(); ++i)
    if (AsciiUpper(Text[i]) != Upper[i]) return false;
  return true;
}

// The texts FloatToStr writes for the non-finite values, read back by value.
bool ReadSpecialText(std::u16string_view Text, double& Value) {
  if (EqualsIgnoringAsciiCase(Text, u"NAN")) {
    Value = std::numeric_limits<double>::quiet_NaN();
  } else if (EqualsIgnoringAsciiCase(Text, u"INF") || EqualsIgnoringAsciiCase(Text, u"+INF")) {
    Value = std::numeric_limits<double>::infinity();
  } else if (EqualsIgnoringAsciiCase(Text, u"-INF")) {
    Value = -std::numeric_limits<double>::infinity();
  } else {
    return false;
  }
  return true;
}

// A text that matched the number grammar, rewritten in ASCII for from_chars,
// plus what is needed to tell overflow from underflow when from_chars refuses.
struct TNumberText {
  std::string Ascii;
  bool Negative = false;
  bool AnyNonZeroDigit = false;
  // Decimal order of the first significant digit relative to the separator,
  // before the exponent is applied (1 for "5", 0 for ",5", -2 for ",005").
  int64_t LeadingOrder = 0;
  int64_t Exponent = 0;  // saturated: only its rough size matters
};

bool MatchNumberGrammar(std::u16string_view S, char16_t Separator, TNumberText& Number) {
  size_t i = 0;
  const size_t n = S.size();
  while (i < n && S[i] == u' ') ++i;
  if (i < n && (S[i] == u'+' || S[i] == u'-')) {
    Number.Negative = S[i] == u'-';
    ++i;
  }
  Number.Ascii.reserve(n - i + 1);
  if (Number.Negative) Number.Ascii.push_back('-');

  bool SeenSeparator = false;
  size_t DigitCount = 0;
  int64_t IntegerDigitsAfterLeadingZeros = 0;
  int64_t FractionLeadingZeros = 0;
  for (; i < n; ++i) {
    const char16_t C = S[i];
    if (IsAsciiDigit(C)) {
      ++DigitCount;
      if (C != u'0') {
        if (!Number.AnyNonZeroDigit && SeenSeparator) Number.LeadingOrder = -FractionLeadingZeros;
        Number.AnyNonZeroDigit = true;
      }
      if (!SeenSeparator && Number.AnyNonZeroDigit) ++IntegerDigitsAfterLeadingZeros;
      if (SeenSeparator && !Number.AnyNonZeroDigit) ++FractionLeadingZeros;
      Number.Ascii.push_back(char(C));
    } else if (C == Separator && !SeenSeparator) {
      SeenSeparator = true;
      Number.Ascii.push_back('.');
    } else {
      break;
    }
  }
  if (DigitCount == 0) return false;
  if (IntegerDigitsAfterLeadingZeros > 0) Number.LeadingOrder = IntegerDigitsAfterLeadingZeros;

  if (i < n && (S[i] == u'E' || S[i] == u'e')) {
    size_t j = i + 1;
    bool NegativeExponent = false;
    if (j < n && (S[j] == u'+' || S[j] == u'-')) {
      NegativeExponent = S[j] == u'-';
      ++j;
    }
    if (j >= n || !IsAsciiDigit(S[j])) return false;
    Number.Ascii.push_back('e');
    if (NegativeExponent) Number.Ascii.push_back('-');
    constexpr int64_t kSaturated = int64_t(1) << 40;
    for (; j < n && IsAsciiDigit(S[j]); ++j) {
      Number.Ascii.push_back(char(S[j]));
      if (Number.Exponent < kSaturated) Number.Exponent = Number.Exponent * 10 + (S[j] - u'0');
    }
    if (NegativeExponent) Number.Exponent = -Number.Exponent;
    i = j;
  }
  while (i < n && S[i] == u' ') ++i;
  return i == n;
}

}  // namespace

double StrToFloatDef(std::u16string_view S, double Default, const TFormatSettings& FormatSettings) {
  TNumberText Number;
  if (MatchNumberGrammar(S, FormatSettings.DecimalSeparator, Number)) {
    double Value = 0;
    const char* First = Number.Ascii.data();
    const char* Last = First + Number.Ascii.size();
    const auto [Ptr, Error] = std::from_chars(First, Last, Value);
    if (Error == std::errc() && Ptr == Last) return Value;
    // from_chars refuses only values beyond the double range: far above it is
    // an infinity, far below it a zero, each with the text's sign.
    const bool Overflow = Number.AnyNonZeroDigit && Number.LeadingOrder + Number.Exponent > 0;
    const double Magnitude = Overflow ? std::numeric_limits<double>::infinity() : 0.0;
    return Number.Negative ? -Magnitude : Magnitude;
  }
  size_t Start = 0;
  while (Start < S.size() && S[Start] == u' ') ++Start;
  double Special = 0;
  if (ReadSpecialText(S.substr(Start), Special)) return Special;
  return Default;
}

std::u16string FloatToStr(double Value, const TFormatSettings& FormatSettings) {
  if (std::isnan(Value)) return u"NAN";
  if (std::isinf(Value)) return Value > 0 ? u"INF" : u"-INF";
  if (Value == 0) return u"0";

  // "d.ddddddddddddddddde±x": the exact value to 18 significant digits.
  std::array<char, 40> Buffer{};
  const auto Written =
      std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), std::fabs(Value),
                    std::chars_format::scientific, kExpandedDigits - 1);
  std::array<char, kExpandedDigits> Digits{};
  Digits[0] = Buffer[0];
  for (int k = 1; k < kExpandedDigits; ++k) Digits[k] = Buffer[k + 1];
  // Then 'e', the exponent's sign and at least two exponent digits.
  const char* ExponentSign = Buffer.data() + kExpandedDigits + 2;
  int Exponent10 = 0;  // value = d.ddd... * 10^Exponent10
  std::from_chars(ExponentSign + 1, Written.ptr, Exponent10);
  if (*ExponentSign == '-') Exponent10 = -Exponent10;

  // Half-up at the 15th digit: the 16th decides.
  int E = Exponent10 + 1;  // value = 0.d1d2... * 10^E
  int Count = kShownDigits;
  if (Digits[kShownDigits] >= '5') {
    int k = kShownDigits - 1;
    while (k >= 0 && Digits[k] == '9') Digits[k--] = '0';
    if (k >= 0) {
      ++Digits[k];
    } else {
      Digits[0] = '1';
      ++E;
    }
  }
  while (Count > 1 && Digits[Count - 1] == '0') --Count;

  std::u16string Text;
  Text.reserve(24);
  if (Value < 0) Text.push_back(u'-');
  const char16_t Separator = FormatSettings.DecimalSeparator;
  if (E >= -3 && E <= kShownDigits) {
    if (E <= 0) {
      Text.push_back(u'0');
      Text.push_back(Separator);
      Text.append(size_t(-E), u'0');
      for (int k = 0; k < Count; ++k) Text.push_back(char16_t(Digits[k]));
    } else {
      for (int k = 0; k < E; ++k) Text.push_back(k < Count ? char16_t(Digits[k]) : u'0');
      if (Count > E) {
        Text.push_back(Separator);
        for (int k = E; k < Count; ++k) Text.push_back(char16_t(Digits[k]));
      }
    }
  } else {
    Text.push_back(char16_t(Digits[0]));
    if (Count > 1) {
      Text.push_back(Separator);
      for (int k = 1; k < Count; ++k) Text.push_back(char16_t(Digits[k]));
    }
    Text.push_back(u'E');
    const int Shown = E - 1;
    if (Shown < 0) Text.push_back(u'-');
    std::array<char, 8> ExponentDigits{};
    const auto End = std::to_chars(ExponentDigits.data(), ExponentDigits.data() + ExponentDigits.size(),
                                   Shown < 0 ? -Shown : Shown);
    for (const char* p = ExponentDigits.data(); p != End.ptr; ++p) Text.push_back(char16_t(*p));
  }
  return Text;
}
