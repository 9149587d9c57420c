// SPDX-License-Identifier: MIT
// The number text conversions against oracles computed another way, over
// many random values.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "float_to_str_oracle.h"
#include "number_text.h"

namespace {

std::string Narrow(const std::u16string& Text) { return std::string(Text.begin(), Text.end()); }

// Random doubles of two kinds: any bit pattern at all, and the quotients and
// products of whole numbers that calculations actually produce.
double RandomDouble(std::mt19937_64& Random) {
  if (Random() % 2 == 0) return std::bit_cast<double>(uint64_t(Random()));
  const auto Whole = [&] { return double(Random() % (uint64_t(1) << (Random() % 60))); };
  switch (Random() % 3) {
    case 0:
      return Whole() / (Whole() + 1);
    case 1:
      return Whole() * Whole() / (Whole() + 1);
    default:
      return (Whole() + 1) / (Whole() + 1) * std::pow(10.0, double(int(Random() % 40) - 20));
  }
}

TEST(NumberTextOracle, FloatToStrMatchesExactDigitsOverAMillionDoubles) {
  std::mt19937_64 Random(1215);
  const TFormatSettings Comma{u','};
  for (int i = 0; i < 1'000'000; ++i) {
    const double Value = RandomDouble(Random);
    ASSERT_EQ(Narrow(FloatToStr(Value, Comma)), OracleFloatToStr(Value)) << std::hexfloat << Value;
  }
}

// strtod in the C locale reads the same texts, written with a point.
TEST(NumberTextOracle, StrToFloatDefMatchesStrtod) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  std::mt19937_64 Random(2026);
  const TFormatSettings Comma{u','};
  auto Pick = [&](int n) { return int(Random() % uint64_t(n)); };
  for (int i = 0; i < 300'000; ++i) {
    std::string Text;
    if (Pick(2)) Text += Pick(2) ? '-' : '+';
    const int IntegerDigits = Pick(25), FractionDigits = Pick(25);
    for (int k = 0; k < IntegerDigits; ++k) Text += char('0' + Pick(10));
    if (FractionDigits > 0 || IntegerDigits == 0) Text += '.';
    for (int k = 0; k < FractionDigits || (IntegerDigits == 0 && k == 0); ++k) Text += char('0' + Pick(10));
    if (Pick(2)) Text += "e" + std::to_string(Pick(700) - 350);
    std::u16string Shown(Text.begin(), Text.end());
    for (char16_t& C : Shown)
      if (C == u'.') C = u',';
    const double Expected = std::strtod(Text.c_str(), nullptr);
    const double Read = StrToFloatDef(Shown, 7, Comma);
    ASSERT_EQ(std::bit_cast<uint64_t>(Read), std::bit_cast<uint64_t>(Expected)) << Text;
  }
}

// What the display shows reads back to a value that shows the same text,
// except a text that rounds past the largest double, which reads as INF.
TEST(NumberTextOracle, ShownTextReadsBackToTheSameText) {
  std::mt19937_64 Random(77);
  const TFormatSettings Comma{u','};
  for (int i = 0; i < 300'000; ++i) {
    const double Value = RandomDouble(Random);
    const std::u16string Shown = FloatToStr(Value, Comma);
    const std::u16string Again = FloatToStr(StrToFloatDef(Shown, 0, Comma), Comma);
    if (Narrow(Shown).ends_with("1,79769313486232E308"))
      ASSERT_EQ(Narrow(Again), Value < 0 ? "-INF" : "INF");
    else
      ASSERT_EQ(Narrow(Again), Narrow(Shown)) << std::hexfloat << Value;
  }
}

}  // namespace
