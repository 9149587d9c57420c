// SPDX-License-Identifier: MIT
#include "number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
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

// ASCII text for from_chars: on the stack for the texts a display usually
// holds, on the heap only for very long ones.
class TAsciiBuffer {
 public:
  // Size bounds every push_back that follows.
  void Reserve(size_t Size) {
    if (Size > FSmall.size()) {
      FLarge = std::make_unique_for_overwrite<char[]>(Size);
      FData = FLarge.get();
    }
  }
  void push_back(char C) { FData[FSize++] = C; }
  const char* data() const { return FData; }
  size_t size() const { return FSize; }

 private:
  std::array<char, 64> FSmall;
  std::unique_ptr<char[]> FLarge;
  char* FData = FSmall.data();
  size_t FSize = 0;
};

// A text that matched the number grammar, rewritten in ASCII for from_chars,
// with where its digits stand, to tell overflow from underflow when
// from_chars refuses a value.
struct TNumberText {
  TAsciiBuffer Ascii;
  bool Negative = false;
  std::u16string_view IntegerDigits, FractionDigits;
  int64_t Exponent = 0;  // saturated: only its rough size matters

  // The decimal order of the first significant digit, exponent applied
  // (1 for "5", 0 for ",5", -2 for ",005"); meaningless for a zero.
  int64_t Order() const {
    const size_t FirstInteger = IntegerDigits.find_first_not_of(u'0');
    if (FirstInteger != std::u16string_view::npos)
      return int64_t(IntegerDigits.size() - FirstInteger) + Exponent;
    return -int64_t(FractionDigits.find_first_not_of(u'0')) + Exponent;
  }
  bool IsZero() const {
    return IntegerDigits.find_first_not_of(u'0') == std::u16string_view::npos &&
           FractionDigits.find_first_not_of(u'0') == std::u16string_view::npos;
  }
};

// Copies a run of ASCII digits from S at i to Ascii; returns the run.
std::u16string_view TakeDigits(std::u16string_view S, size_t& i, TAsciiBuffer& Ascii) {
  const size_t Start = i;
  while (i < S.size() && IsAsciiDigit(S[i])) Ascii.push_back(char(S[i++]));
  return S.substr(Start, i - Start);
}

bool MatchNumberGrammar(std::u16string_view S, char16_t Separator, TNumberText& Number) {
  size_t i = 0;
  const size_t n = S.size();
  while (i < n && S[i] == u' ') ++i;
  if (i < n && (S[i] == u'+' || S[i] == u'-')) {
    Number.Negative = S[i] == u'-';
    ++i;
  }
  Number.Ascii.Reserve(n - i + 1);
  if (Number.Negative) Number.Ascii.push_back('-');

  Number.IntegerDigits = TakeDigits(S, i, Number.Ascii);
  if (i < n && S[i] == Separator) {
    ++i;
    Number.Ascii.push_back('.');
    Number.FractionDigits = TakeDigits(S, i, Number.Ascii);
  }
  if (Number.IntegerDigits.empty() && Number.FractionDigits.empty()) return false;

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
    for (char16_t Digit : TakeDigits(S, j, Number.Ascii))
      if (Number.Exponent < kSaturated) Number.Exponent = Number.Exponent * 10 + (Digit - u'0');
    if (NegativeExponent) Number.Exponent = -Number.Exponent;
    i = j;
  }
  while (i < n && S[i] == u' ') ++i;
  return i == n;
}

// The text FloatToStr builds before it is returned: never longer than
// "-0,000ddddddddddddddd" or "-d,ddddddddddddddE-324".
class TShortText {
 public:
  void push_back(char16_t C) { FText[FSize++] = C; }
  void append(size_t Count, char16_t C) {
    for (size_t k = 0; k < Count; ++k) push_back(C);
  }
  const char16_t* data() const { return FText.data(); }
  size_t size() const { return FSize; }

 private:
  std::array<char16_t, 32> FText;
  size_t FSize = 0;
};

}  // namespace

bool TryStrToFloat(std::u16string_view S, double& Value, const TFormatSettings& FormatSettings) {
  TNumberText Number;
  if (MatchNumberGrammar(S, FormatSettings.DecimalSeparator, Number)) {
    const char* First = Number.Ascii.data();
    const char* Last = First + Number.Ascii.size();
    const auto [Ptr, Error] = std::from_chars(First, Last, Value);
    if (Error == std::errc() && Ptr == Last) return true;
    // from_chars refuses only values beyond the double range: far above it is
    // an infinity, far below it a zero, each with the text's sign.
    const bool Overflow = !Number.IsZero() && Number.Order() > 0;
    const double Magnitude = Overflow ? std::numeric_limits<double>::infinity() : 0.0;
    Value = Number.Negative ? -Magnitude : Magnitude;
    return true;
  }
  size_t Start = 0;
  while (Start < S.size() && S[Start] == u' ') ++Start;
  return ReadSpecialText(S.substr(Start), Value);
}

double StrToFloatDef(std::u16string_view S, double Default, const TFormatSettings& FormatSettings) {
  double Value = 0;
  return TryStrToFloat(S, Value, FormatSettings) ? Value : Default;
}

std::u16string FloatToStr(double Value, const TFormatSettings& FormatSettings) {
  if (std::isnan(Value)) return u"NAN";
  if (std::isinf(Value)) return Value > 0 ? u"INF" : u"-INF";
  if (Value == 0) return u"0";

  // "d.ddddddddddddddddde±x": the exact value to 18 significant digits.
  std::array<char, 40> Buffer{};
  const auto Written = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), std::fabs(Value),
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

  TShortText Text;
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
  return std::u16string(Text.data(), Text.size());
}
