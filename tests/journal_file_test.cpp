// SPDX-License-Identifier: MIT
// The kept journal's file as text: lines written and read back, and what is
// made of a file that is torn, damaged, foreign, newer or huge.
#include "journal_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace JournalFile;

namespace {

// The texts are taken by value and moved on, so a caller can hand over temporaries or the shared
// constants alike. Nothing is checked here: a time or number that no journal would hold goes in as
// it stands.
TKeptLine Kept(std::string Time, std::u16string A, char16_t Op, std::u16string B, std::u16string R) {
  return {std::move(Time),
          {.Operand1 = std::move(A), .Operator = Op, .Operand2 = std::move(B), .Result = std::move(R)}};
}

// Ascending, and of one fixed width, so their order as text is also their order in time; the
// ordering and merging cases below rely on T1 < T2 < T3.
const std::string T1 = "2027-01-05T02:30:00.123Z", T2 = "2027-01-05T02:30:01.000Z",
                  T3 = "2027-01-05T02:31:00.000Z";
// Their results, 5, -1 and INF, tell the three lines apart in the cases below. Parse takes the
// numbers as text and does no sum, so "1 / 0 = INF" counts as a good line.
const std::string Good1 = T1 + " 2 + 3 = 5\n", Good2 = T2 + " -2 * 0,5 = -1\n", Good3 = T3 + " 1 / 0 = INF\n";

// Keeps the order of Parsed.Lines, so comparing with a list checks the order of the lines as well
// as which ones were read.
std::vector<std::u16string> Results(const TParsed& Parsed) {
  std::vector<std::u16string> Out;
  for (const TKeptLine& Line : Parsed.Lines) Out.push_back(Line.Entry.Result);
  return Out;
}

TEST(JournalFile, WritesPlainVersionedText) {
  // Exact bytes, since Parse tells a newer format by the number in this line.
  EXPECT_EQ(HeaderLine(), "kalkulyator journal 1\n");
  EXPECT_EQ(LineText(Kept(T1, u"2", u'+', u"3", u"5")), Good1);
  EXPECT_EQ(FileText({Kept(T1, u"2", u'+', u"3", u"5")}), "kalkulyator journal 1\n" + Good1);
  EXPECT_EQ(TimeText(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(TimeText(1'798'511'400'123), "2026-12-29T02:30:00.123Z");
  EXPECT_EQ(TimeText(951'782'400'000), "2000-02-29T00:00:00.000Z");  // a leap day
  // A time before 1970 must round down, not towards zero: -1 ms is second -1 plus 999 ms.
  EXPECT_EQ(TimeText(-1), "1969-12-31T23:59:59.999Z");
}

TEST(JournalFile, ReadsWhatItWroteForAnyNumbers) {
  // Numbers as the display writes them in any locale: its separator may be
  // any character, a non-ASCII one included.
  std::mt19937 Random(51);
  // No space or line end is in here, as those divide the fields and lines. "+" and "-" are, so an
  // operator has to be found by its place, not by its character.
  const std::u16string Alphabet = u"0123456789,.-E+INFA\u066B\u00B7";
  std::vector<TKeptLine> Lines;
  for (int i = 0; i < 500; ++i) {
    auto Number = [&] {
      std::u16string N;
      // 1 to 25 characters: an empty number would leave a field missing.
      for (int k = 1 + int(Random() % 25); k > 0; --k) N += Alphabet[Random() % Alphabet.size()];
      return N;
    };
    // Times rise by 7 ms a line and 500 lines stay below the cap, so the lines must come back
    // complete and in this order.
    Lines.push_back(
        Kept(TimeText(1'700'000'000'000 + i * 7), Number(), u"+-*/"[Random() % 4], Number(), Number()));
  }
  const TParsed Parsed = Parse(FileText(Lines), true);
  EXPECT_TRUE(Parsed.Clean());
  ASSERT_EQ(Parsed.Lines.size(), Lines.size());
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    EXPECT_EQ(Parsed.Lines[i].Time, Lines[i].Time);
    EXPECT_EQ(Parsed.Lines[i].Entry.Text(), Lines[i].Entry.Text());
  }
}

TEST(JournalFile, KeepsEveryGoodLineOfADamagedFile) {
  const std::string Header = HeaderLine();
  const struct {
    const char* What;
    // A std::string because one case has a NUL byte in it, where a C string would end.
    std::string Text;
    std::vector<std::u16string> Results;
    // Lines passed over as unreadable; blank lines and a torn last line are not among them.
    std::size_t Bad;
    // Whether the text stops without a line end. Once a later write has ended the torn piece, it
    // counts in Bad instead.
    bool Torn;
  } Cases[] = {
      {"empty", "", {}, 0, false},
      {"a header alone", Header, {}, 0, false},
      {"good lines", Header + Good1 + Good2, {u"5", u"-1"}, 0, false},
      {"a torn last line", Header + Good1 + Good2.substr(0, 10), {u"5"}, 0, true},
      {"a torn header", Header.substr(0, 5), {}, 0, true},
      {"a torn line made whole by a later write",
       Header + Good1 + Good2.substr(0, 10) + "\n" + Good3,
       {u"5", u"INF"},
       1,
       false},
      {"no header", Good1 + Good2, {u"5", u"-1"}, 0, false},
      {"garbage between", Header + Good1 + "hello world\n" + Good2, {u"5", u"-1"}, 1, false},
      {"binary bytes",
       Header + Good1 + std::string("\0\xff\xfe\x01 + 2 = 3\n", 13) + Good2,
       {u"5", u"-1"},
       1,
       false},
      {"bytes that are not UTF-8", Header + T1 + " 2 + \xc0\xaf = 5\n" + Good2, {u"-1"}, 1, false},
      {"an unknown operator", Header + T1 + " 2 % 3 = 5\n" + Good2, {u"-1"}, 1, false},
      {"a bad time", Header + "2027-01-05 02:30:00.123Z 2 + 3 = 5\n" + Good2, {u"-1"}, 1, false},
      {"a field too many", Header + T1 + " 2 + 3 = 5 6\n" + Good2, {u"-1"}, 1, false},
      {"a field too few", Header + T1 + " 2 + 3 =\n" + Good2, {u"-1"}, 1, false},
      {"a line of a megabyte",
       Header + Good1 + std::string(1 << 20, '7') + "\n" + Good2,
       {u"5", u"-1"},
       1,
       false},
      {"blank lines and Windows line ends",
       Header + "\n" + T1 + " 2 + 3 = 5\r\n\n" + Good2,
       {u"5", u"-1"},
       0,
       false},
      {"a garbage header", "kalkulyator journal x\n" + Good1, {u"5"}, 1, false},
      {"lines out of time order", Header + Good3 + Good1, {u"5", u"INF"}, 0, false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    const TParsed Parsed = Parse(Case.Text, true);
    EXPECT_EQ(Results(Parsed), Case.Results);
    EXPECT_EQ(Parsed.BadLines, Case.Bad);
    EXPECT_EQ(Parsed.TornLast, Case.Torn);
    EXPECT_FALSE(Parsed.NewerFormat);
    // A torn last line alone leaves the file clean; only a bad line spoils it here.
    EXPECT_EQ(Parsed.Clean(), Case.Bad == 0);
  }
}

TEST(JournalFile, ReadsNothingOfANewerFormat) {
  // Good1 would be read under a version 1 header, so the empty result comes from the header alone.
  const TParsed Parsed = Parse("kalkulyator journal 2\n" + Good1, true);
  EXPECT_TRUE(Parsed.NewerFormat);
  EXPECT_TRUE(Parsed.Lines.empty());
  EXPECT_FALSE(Parsed.Clean());
  // Of a tail, the header comes from the file's head.
  EXPECT_TRUE(Parse("xx\n" + Good1, false, "kalkulyator journal 3\n").NewerFormat);
}

TEST(JournalFile, ReadsTheNewestThousandOfALongFile) {
  std::vector<TKeptLine> Lines;
  for (int i = 0; i < 3000; ++i)
    Lines.push_back(Kept(TimeText(1'700'000'000'000 + i), std::u16string(u"1"), u'+', std::u16string(u"1"),
                         std::u16string(u"r") + std::u16string(1, char16_t(u'0' + i % 10))));
  std::string Text = FileText(Lines);
  const TParsed Whole = Parse(Text, true);
  ASSERT_EQ(Whole.Lines.size(), TJournal::Capacity);
  EXPECT_EQ(Whole.Lines.front().Time, Lines[2000].Time);
  EXPECT_EQ(Whole.Lines.back().Time, Lines[2999].Time);
  EXPECT_TRUE(Whole.Clean());  // what was not read is beyond the cap
  // A tail starts within a line, which is passed over.
  const TParsed Tail = Parse(std::string_view(Text).substr(Text.size() - 1500 * 30 - 7), false, Text);
  // A line here is 36 bytes: 24 of time and 12 for the rest with its line end. The tail of 45,007
  // bytes therefore holds 1,250 whole lines, more than the cap, after 7 bytes of a cut one.
  EXPECT_EQ(Tail.Lines.size(), TJournal::Capacity);
  EXPECT_EQ(Tail.BadLines, 0u);
  // A tail of fewer than the cap leaves older lines unread: not clean.
  const TParsed Short = Parse(std::string_view(Text).substr(Text.size() - 100 * 30 - 7), false, Text);
  // 3,007 bytes hold 83 whole lines.
  EXPECT_LT(Short.Lines.size(), TJournal::Capacity);
  EXPECT_FALSE(Short.Clean());
}

TEST(JournalFile, MergesSessionsInTheOrderOfTheirTimes) {
  // Two lines share T2, b before c, and a comes after b although it is older: sorting must move a
  // to the front without swapping b and c.
  std::vector<TKeptLine> Lines = {Kept(T2, u"1", u'+', u"1", u"b"), Kept(T1, u"1", u'+', u"1", u"a"),
                                  Kept(T2, u"1", u'+', u"1", u"c"), Kept(T3, u"1", u'+', u"1", u"d")};
  const std::vector<TKeptLine> Merged = Merge(Lines);
  std::u16string Order;
  for (const TKeptLine& Line : Merged) Order += Line.Entry.Result;
  EXPECT_EQ(Order, u"abcd");  // the same time keeps the lines' order
  // 1,005 old lines and one new make 1,006, so Merge has to drop six, and from the old end, or
  // "newest" would be lost.
  Lines.assign(TJournal::Capacity + 5, Kept(T1, u"1", u'+', u"1", u"x"));
  Lines.push_back(Kept(T3, u"1", u'+', u"1", u"newest"));
  const std::vector<TKeptLine> Capped = Merge(Lines);
  EXPECT_EQ(Capped.size(), TJournal::Capacity);
  EXPECT_EQ(Capped.back().Entry.Result, u"newest");
}

TEST(JournalFile, Utf8BothWays) {
  // Two-byte characters and one beyond U+FFFF, which is two units in UTF-16 but a single four-byte
  // sequence in UTF-8.
  const std::u16string Text = u"0\u066B5 \u00B7 \U0001F600";
  std::u16string Back;
  ASSERT_TRUE(FromUtf8(ToUtf8(Text), Back));
  EXPECT_EQ(Back, Text);
  // In turn: an overlong "/", a lone surrogate, a value past U+10FFFF, a sequence cut short, and a
  // continuation byte with no lead.
  for (const char* Bad : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"})
    EXPECT_FALSE(FromUtf8(Bad, Back)) << Bad;
  // The first and last character of each length, against their bytes.
  const std::u16string Edges = u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
  const std::string EdgeBytes =
      "\x7F"
      "\xC2\x80"
      "\xDF\xBF"
      "\xE0\xA0\x80"
      "\xEF\xBF\xBF"
      "\xF0\x90\x80\x80"
      "\xF4\x8F\xBF\xBF";
  // Set against fixed bytes, because a mistake made alike in both directions would still pass the
  // round trip above.
  EXPECT_EQ(ToUtf8(Edges), EdgeBytes);
  ASSERT_TRUE(FromUtf8(EdgeBytes, Back));
  EXPECT_EQ(Back, Edges);
}

}  // namespace
