// SPDX-License-Identifier: MIT
#include "number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "text_names.h"

namespace {

// Checks the two conversions between doubles and UTF-16 text, FloatToStr for writing and
// StrToFloatDef for reading, mostly through tables of rows run by gtest. One parameterized test
// serves the tables of each direction: it converts the row's input with a comma separator and
// compares the outcome with the row's other field. The name functions build test names from the
// row's text, and the PrintTo overloads describe a row when gtest prints it. Other separators and
// texts too long for a table have plain tests with their own literals.
constexpr TFormatSettings Comma{u','};
constexpr TFormatSettings Point{u'.'};
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Gives the narrow text that failure messages need. It is lossy, as each UTF-16 unit from 0x80 up
// becomes one '?', so a 1 followed by U+00A0 prints as "1?". Use it for messages only, not for
// comparing or naming.
std::string Ascii(std::u16string_view Text) {
  std::string Out;
  for (char16_t C : Text) Out += C < 0x80 ? char(C) : '?';
  return Out;
}

// A row keeps only a pointer to its text, so the text must outlive the test run, as string
// literals do.
struct TShownCase {
  double Value;
  const char16_t* Text;  // under a comma locale
};

void PrintTo(const TShownCase& Case, std::ostream* Out) { *Out << std::hexfloat << Case.Value; }

// Named by the row's place and the text shown (two values may show alike).
std::string ShownName(const testing::TestParamInfo<TShownCase>& Info) {
  // gtest wants unique names within a suite, and both 0.0 and -0.0 show as "0"; the index makes
  // them "0_0" and "1_0". The first example, "2,5", becomes "0_2Comma5".
  return std::to_string(Info.index) + "_" + TextName(Info.param.Text);
}

class FloatToStrShows : public testing::TestWithParam<TShownCase> {};

TEST_P(FloatToStrShows, Text) { EXPECT_EQ(FloatToStr(GetParam().Value, Comma), GetParam().Text); }

// Trailing zeros are dropped after rounding to 15 digits: 0.1 + 0.2 is 0.30000000000000004, which
// rounds to 0.300000000000000 and shows as "0,3".
INSTANTIATE_TEST_SUITE_P(Examples, FloatToStrShows,
                         testing::Values(TShownCase{2.5, u"2,5"}, TShownCase{500, u"500"},
                                         TShownCase{0.125, u"0,125"}, TShownCase{0.000125, u"0,000125"},
                                         TShownCase{0.00001, u"1E-5"}, TShownCase{1e15, u"1E15"},
                                         TShownCase{1.5e20, u"1,5E20"}, TShownCase{-2, u"-2"},
                                         TShownCase{1.0 / 3, u"0,333333333333333"},
                                         TShownCase{2.0 / 3, u"0,666666666666667"},
                                         TShownCase{0.1 + 0.2, u"0,3"}, TShownCase{-1.5e-10, u"-1,5E-10"},
                                         TShownCase{1e100, u"1E100"}, TShownCase{123.456, u"123,456"}),
                         ShownName);

// The exact value goes to 18 digits before it is rounded half-up to 15, so
// these differ from printf's "%.15g" in the last digit.
INSTANTIATE_TEST_SUITE_P(DoubleRounding, FloatToStrShows,
                         testing::Values(TShownCase{398.0 / 45, u"8,84444444444445"},
                                         TShownCase{9.0 / 179, u"0,0502793296089386"},
                                         TShownCase{7.0 / 296, u"0,0236486486486487"},
                                         TShownCase{45.0 / 158, u"0,284810126582279"},
                                         TShownCase{83.0 / 315, u"0,263492063492064"},
                                         TShownCase{109.0 / 316, u"0,34493670886076"}),
                         ShownName);  // carry drops a 0

// Fixed notation for magnitudes from 0.0001 up to, not including, 1E15,
// judged after rounding.
INSTANTIATE_TEST_SUITE_P(NotationBoundaries, FloatToStrShows,
                         testing::Values(TShownCase{0.0001, u"0,0001"},
                                         TShownCase{9.9999999999999991e-05,
                                                    u"0,0001"},  // rounds up into fixed
                                         TShownCase{9.99999999999e-05, u"9,99999999999E-5"},
                                         TShownCase{999999999999999, u"999999999999999"},
                                         TShownCase{999999999999999.4, u"999999999999999"},
                                         TShownCase{999999999999999.5, u"1E15"},  // rounds up into scientific
                                         TShownCase{123456789012345680.0, u"1,23456789012346E17"},
                                         TShownCase{100, u"100"}, TShownCase{1e14, u"100000000000000"}),
                         ShownName);

// Zero and NaN lose their sign, infinity keeps it. DBL_MIN shows 14 digits because its 15th is a 0
// and is dropped. 1e-310 is subnormal, with too few bits left for 15 exact digits, so the nearest
// double shows as 9,99999999999997E-311. The text for DBL_MAX is rounded up past the largest
// double, so reading it back gives infinity, as the Range rows expect.
INSTANTIATE_TEST_SUITE_P(SpecialValues, FloatToStrShows,
                         testing::Values(TShownCase{0.0, u"0"}, TShownCase{-0.0, u"0"},
                                         TShownCase{Inf, u"INF"}, TShownCase{-Inf, u"-INF"},
                                         TShownCase{NaN, u"NAN"}, TShownCase{-NaN, u"NAN"},
                                         TShownCase{DBL_MAX, u"1,79769313486232E308"},
                                         TShownCase{-DBL_MAX, u"-1,79769313486232E308"},
                                         TShownCase{DBL_MIN, u"2,2250738585072E-308"},
                                         TShownCase{4.9406564584124654e-324, u"4,94065645841247E-324"},
                                         TShownCase{1e-310, u"9,99999999999997E-311"}),
                         ShownName);

TEST(FloatToStr, WritesTheGivenSeparator) {
  EXPECT_EQ(FloatToStr(2.5, Point), u"2.5");
  EXPECT_EQ(FloatToStr(1.5e20, Point), u"1.5E20");
  // The separator may be any single UTF-16 unit, while the digits around it stay ASCII.
  EXPECT_EQ(FloatToStr(0.001, {u'\u066B'}), u"0\u066B001");  // Arabic decimal separator
}

struct TReadCase {
  const char16_t* Text;  // under a comma locale
  double Value;          // Default is 42
};

// No row of readable text expects 42, so this result can only mean that the text was refused. Keep
// that so when adding rows.
constexpr double Default = 42;

void PrintTo(const TReadCase& Case, std::ostream* Out) { *Out << '"' << Ascii(Case.Text) << '"'; }

class StrToFloatDefReads : public testing::TestWithParam<TReadCase> {};

// There is no index here, so two rows of one suite must not give the same name. Spaces count, as
// they turn into underscores: "  12" and "12  " become "__12" and "12__".
std::string ReadName(const testing::TestParamInfo<TReadCase>& Info) { return TextName(Info.param.Text); }

TEST_P(StrToFloatDefReads, Value) {
  const double Value = StrToFloatDef(GetParam().Text, Default, Comma);
  // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
  if (std::isnan(GetParam().Value)) {
    EXPECT_TRUE(std::isnan(Value)) << Ascii(GetParam().Text);
  } else {
    // The comparison is exact, without a tolerance, so a result one bit off the nearest double
    // fails.
    EXPECT_EQ(Value, GetParam().Value) << Ascii(GetParam().Text);
    // -0.0 equals 0.0, so only the sign bit shows that "-0" kept its minus.
    EXPECT_EQ(std::signbit(Value), std::signbit(GetParam().Value)) << Ascii(GetParam().Text);
  }
}

// Spaces are allowed on both sides, and digits may be absent on one side of the separator, as in
// ",5" and "5,". The last row is the largest 15-digit number that is still finite; one more in its
// last digit overflows.
INSTANTIATE_TEST_SUITE_P(Numbers, StrToFloatDefReads,
                         testing::Values(TReadCase{u"0", 0}, TReadCase{u"123", 123}, TReadCase{u"  12", 12},
                                         TReadCase{u"12  ", 12}, TReadCase{u"  +5  ", 5},
                                         TReadCase{u"-5", -5}, TReadCase{u"-0", -0.0}, TReadCase{u"1,5", 1.5},
                                         TReadCase{u",5", 0.5}, TReadCase{u"5,", 5}, TReadCase{u"1E5", 1e5},
                                         TReadCase{u"1e-5", 1e-5}, TReadCase{u"1,5E+20", 1.5e20},
                                         TReadCase{u"-2,5e-3", -2.5e-3}, TReadCase{u"007", 7},
                                         TReadCase{u"0,1", 0.1},
                                         TReadCase{u"1,79769313486231E308", 1.79769313486231e308}),
                         ReadName);

// One bad character refuses the whole text, so "5x" does not read as 5. A lone separator has no
// digit and "1E+" no exponent digit. Only the plain space is skipped, not a tab or U+00A0, and a
// space between digits is refused too.
INSTANTIATE_TEST_SUITE_P(
    NotNumbers, StrToFloatDefReads,
    testing::Values(TReadCase{u"", Default}, TReadCase{u"   ", Default}, TReadCase{u",", Default},
                    TReadCase{u"-", Default}, TReadCase{u"1,2,3", Default}, TReadCase{u"1.5", Default},
                    TReadCase{u"1 000", Default}, TReadCase{u"1E", Default}, TReadCase{u"1E+", Default},
                    TReadCase{u"E5", Default}, TReadCase{u"\t1", Default}, TReadCase{u"1\u00A0", Default},
                    TReadCase{u"--5", Default}, TReadCase{u"+-5", Default}, TReadCase{u"0x10", Default},
                    TReadCase{u"\uFF11", Default}, TReadCase{u"5x", Default}, TReadCase{u"1E5,5", Default}),
    ReadName);

// The words ignore case but are stricter than numbers: a trailing space is refused, though "12  "
// reads as 12. INF takes a sign directly before it; "-NAN" is refused.
INSTANTIATE_TEST_SUITE_P(SpecialTexts, StrToFloatDefReads,
                         testing::Values(TReadCase{u"INF", Inf}, TReadCase{u"inf", Inf},
                                         TReadCase{u"  +Inf", Inf}, TReadCase{u"-INF", -Inf},
                                         TReadCase{u"NAN", NaN}, TReadCase{u"nan", NaN},
                                         TReadCase{u"INF ", Default}, TReadCase{u"-NAN", Default},
                                         TReadCase{u"INFINITY", Default}, TReadCase{u"- INF", Default}),
                         ReadName);

// Beyond the double range: infinities above, subnormals and zeros below.
INSTANTIATE_TEST_SUITE_P(
    Range, StrToFloatDefReads,
    testing::Values(TReadCase{u"1,7976931348623157E308", DBL_MAX}, TReadCase{u"1,79769313486232E308", Inf},
                    TReadCase{u"-1E309", -Inf}, TReadCase{u"1E99999999999999999999", Inf},
                    TReadCase{u"-1E99999999999999999999", -Inf}, TReadCase{u"1E-99999999999999999999", 0},
                    TReadCase{u"-1E-99999999999999999999", -0.0}, TReadCase{u"0E99999999999999999999", 0},
                    TReadCase{u"4,9406564584124654E-324", 4.9406564584124654e-324}, TReadCase{u"2E-324", 0},
                    TReadCase{u"3E-324", 4.9406564584124654e-324}, TReadCase{u"1E-310", 1e-310},
                    TReadCase{u"0,0000000001E-300", 1e-310}, TReadCase{u"100000000000E298", Inf}),
    ReadName);

TEST(StrToFloatDef, ReadsTheGivenSeparatorOnly) {
  EXPECT_EQ(StrToFloatDef(u"1.5", 0, Point), 1.5);
  // The expected 0 is the default, since a reader that stopped at the comma would return 1.
  EXPECT_EQ(StrToFloatDef(u"1,5", 0, Point), 0);
  EXPECT_EQ(StrToFloatDef(u"1\u066B5", 0, {u'\u066B'}), 1.5);
  EXPECT_EQ(StrToFloatDef(u"1.5", 0, {u'\u066B'}), 0);
}

// A typed number longer than any double still reads as its correctly rounded
// value; past the range it is an infinity of its sign, not the default.
TEST(StrToFloatDef, VeryLongTexts) {
  EXPECT_EQ(StrToFloatDef(std::u16string(5000, u'9'), 0, Comma), Inf);
  EXPECT_EQ(StrToFloatDef(u"-" + std::u16string(5000, u'9'), 0, Comma), -Inf);
  EXPECT_EQ(StrToFloatDef(std::u16string(1'000'000, u'9'), 0, Comma), Inf);
  // Leading zeros add length but no magnitude, so the length alone must not lead to infinity.
  EXPECT_EQ(StrToFloatDef(std::u16string(1'000'000, u'0') + u"1", 0, Comma), 1);
  // The value, 1E-5001, is far below the smallest subnormal and rounds to 0. The default is 7 here
  // so that this zero cannot be mistaken for a refusal.
  EXPECT_EQ(StrToFloatDef(u"0," + std::u16string(5000, u'0') + u"1", 7, Comma), 0);
  // Many digits need not overflow: 301 of them still fit below about 1.8E308.
  EXPECT_EQ(StrToFloatDef(u"1" + std::u16string(300, u'0'), 0, Comma), 1e300);
  // Digits far past the 17th still decide the rounding: 2^53 + 1 + a tiny bit.
  EXPECT_EQ(StrToFloatDef(u"9007199254740993," + std::u16string(2000, u'0') + u"1", 0, Comma),
            9007199254740994.0);
  // Above 2^53 = 9007199254740992 doubles are 2 apart, so ...993 lies exactly halfway and the tie
  // goes to the even neighbour, ...992. The same text with a final 1 is just over halfway and must
  // go up to ...994.
  EXPECT_EQ(StrToFloatDef(u"9007199254740993," + std::u16string(2000, u'0'), 0, Comma), 9007199254740992.0);
}

}  // namespace
