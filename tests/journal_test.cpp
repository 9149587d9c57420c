// SPDX-License-Identifier: MIT
// The journal of calculations: what each "=" records, the bound on its
// length, and results taken back into the display.
#include "journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "calculator.h"
#include "keys.h"
#include "test_host.h"

namespace {

std::string Utf8(std::u16string_view Text) {
  std::string Out;
  for (char16_t C : Text) Out += C < 0x80 ? char(C) : '?';
  return Out;
}

std::vector<std::u16string> Lines(const TJournal& Journal) {
  std::vector<std::u16string> Out;
  for (size_t i = 0; i < Journal.Count(); ++i) Out.push_back(Journal.Line(i));
  return Out;
}

// Keys clicked one at a time, '<' for Backspace.
void Press(TCalculatorFixture& Fixture, std::u16string_view Keys) {
  for (char16_t Key : Keys) {
    if (Key == u'<')
      Fixture.Calculator.Backspace();
    else
      Fixture.Calculator.ButtonClick(std::u16string_view(&Key, 1));
  }
}

const std::u16string Huge(309, u'9');  // beyond the double range: reads as INF

TEST(Journal, EachEqualsThatShowsAResultAddsALine) {
  const struct {
    std::u16string Keys;
    std::vector<std::u16string> Lines;  // oldest first, comma separator
  } Cases[] = {
      {u"2+3=", {u"2 + 3 = 5"}},
      // A repeated = keeps the first operand and operator; the shown result
      // is the second operand.
      {u"2+3==", {u"2 + 3 = 5", u"2 + 5 = 7"}},
      {u"10-3==", {u"10 - 3 = 7", u"10 - 7 = 3"}},
      {u"2*3===", {u"2 * 3 = 6", u"2 * 6 = 12", u"2 * 12 = 24"}},
      {u"5+=", {u"5 + 5 = 10"}},     // the shown 5 is both operands
      {u"2+3*4=", {u"3 * 4 = 12"}},  // the 2 and "+" are gone
      {u"3-5=*4=", {u"3 - 5 = -2", u"-2 * 4 = -8"}},
      {u"1/3=", {u"1 / 3 = 0,333333333333333"}},
      {u"1/100000=", {u"1 / 100000 = 1E-5"}},
      {u"999999999999999+1=", {u"999999999999999 + 1 = 1E15"}},
      // Operands as the display writes numbers, not as they were typed.
      {u"1234567890123456789+0=", {u"1,23456789012346E18 + 0 = 1,23456789012346E18"}},
      {Huge + u"+0=", {u"INF + 0 = INF"}},
      {u"0-" + Huge + u"=", {u"0 - INF = -INF"}},
      {Huge + u"+0=*0=", {u"INF + 0 = INF", u"INF * 0 = NAN"}},
      {Huge + u"+0=*0=/=", {u"INF + 0 = INF", u"INF * 0 = NAN", u"NAN / NAN = NAN"}},
      {u"12+34<=", {u"12 + 3 = 15"}},  // the digit taken back is not used
      // Nothing recorded: no operator, a refused division, cleared, Backspace.
      {u"7=", {}},
      {u"12=3=", {}},
      {u"5/0=", {}},
      {u"5/0==", {}},
      {u"8/0=2=", {u"8 / 2 = 4"}},
      {u"5+C3=", {}},
      {u"123<<", {}},
  };
  for (const auto& Case : Cases) {
    TCalculatorFixture Fixture;
    Press(Fixture, Case.Keys);
    EXPECT_EQ(Lines(Fixture.Calculator.Journal()), Case.Lines) << Utf8(Case.Keys);
  }
}

TEST(Journal, WritesNumbersWithTheCalculatorsSeparator) {
  for (char16_t Separator : {u'.', u',', u'\u066B'}) {
    const std::u16string S(1, Separator);
    TCalculatorFixture Fixture(Separator);
    Fixture.Click(u"5/2=*2=");
    EXPECT_EQ(Lines(Fixture.Calculator.Journal()),
              (std::vector<std::u16string>{u"5 / 2 = 2" + S + u"5", u"2" + S + u"5 * 2 = 5"}));
  }
}

TEST(Journal, PastedNumbersRecordNothingPastedKeysAreKeys) {
  TCalculatorFixture Fixture;
  ASSERT_TRUE(Fixture.Calculator.Paste(u"0,25"));
  ASSERT_TRUE(Fixture.Calculator.Paste(u"-INF"));
  EXPECT_EQ(Fixture.Calculator.Journal().Count(), 0u);
  Fixture.Click(u"+");
  ASSERT_TRUE(Fixture.Calculator.Paste(u"1,5E20"));
  Fixture.Click(u"=");
  // A pasted "=" is the key: it shows a result, so it is recorded.
  ASSERT_TRUE(Fixture.Calculator.Paste(u"6 \u00D7 7 =\n"));
  EXPECT_EQ(Lines(Fixture.Calculator.Journal()),
            (std::vector<std::u16string>{u"-INF + 1,5E20 = -INF", u"6 * 7 = 42"}));
}

// However long the program runs, the journal keeps the last 1,000 lines.
TEST(Journal, KeepsTheLastThousandLines) {
  TCalculatorFixture Fixture;
  Fixture.Click(u"1+");
  Fixture.Calculator.PressKeys(std::u16string(1005, u'='));  // 1 + 1 = 2, ..., 1 + 1005 = 1006
  const TJournal& Journal = Fixture.Calculator.Journal();
  ASSERT_EQ(Journal.Count(), TJournal::Capacity);
  EXPECT_EQ(Journal.Line(0), u"1 + 6 = 7");
  EXPECT_EQ(Journal.Line(999), u"1 + 1005 = 1006");

  const std::u16string Text = Journal.Text(u"\r\n");
  EXPECT_EQ(std::count(Text.begin(), Text.end(), u'\n'), 1000);
  EXPECT_EQ(Text.substr(0, 11), u"1 + 6 = 7\r\n");
  EXPECT_EQ(Text.substr(Text.size() - 17), u"1 + 1005 = 1006\r\n");
  EXPECT_EQ(TJournal().Text(u"\n"), u"");

  Fixture.Calculator.ClearJournal();
  EXPECT_EQ(Journal.Count(), 0u);
  EXPECT_EQ(Fixture.Host.Display, u"1006");  // clearing the journal leaves the calculation
  Fixture.Click(u"=");
  EXPECT_EQ(Lines(Journal), std::vector<std::u16string>{u"1 + 1006 = 1007"});
}

// A result taken back is the shown value, and a pending operator stays.
TEST(Journal, RecalledResultIsTheNextOperand) {
  TCalculatorFixture Fixture;
  Fixture.Click(u"2+3=C7+");
  ASSERT_TRUE(Fixture.Calculator.RecallResult(0));
  EXPECT_EQ(Fixture.Host.Display, u"5");
  EXPECT_EQ(Fixture.Click(u"="), u"12");
  EXPECT_EQ(Fixture.Calculator.Journal().Line(1), u"7 + 5 = 12");
  EXPECT_FALSE(Fixture.Calculator.RecallResult(2));
  EXPECT_EQ(Fixture.Host.Display, u"12");
  // The next digit starts a new number, as after a paste.
  ASSERT_TRUE(Fixture.Calculator.RecallResult(0));
  EXPECT_EQ(Fixture.Click(u"9"), u"9");

  // Shown exactly as it was: this text read back would be INF.
  TCalculatorFixture Largest;
  ASSERT_TRUE(Largest.Calculator.Paste(u"1,79769313486231E308"));
  Largest.Click(u"+");
  ASSERT_TRUE(Largest.Calculator.Paste(u"5,5E293"));
  Largest.Click(u"=C");
  ASSERT_TRUE(Largest.Calculator.RecallResult(0));
  EXPECT_EQ(Largest.Host.Display, u"1,79769313486232E308");
}

// Up and Down: back through the results, and forward to what was shown.
TEST(Journal, StepsThroughTheResults) {
  TCalculatorFixture Fixture;
  TCalculator& Calculator = Fixture.Calculator;
  EXPECT_FALSE(Calculator.RecallOlder());  // an empty journal
  Fixture.Click(u"2+3=4*5=12");
  EXPECT_FALSE(Calculator.RecallNewer());  // not stepping
  const struct {
    bool Older;
    bool Moved;
    std::u16string_view Display;
  } Steps[] = {
      {true, true, u"20"},   {true, true, u"5"},   {true, false, u"5"},  // the oldest
      {false, true, u"20"},  {false, true, u"12"},                       // the number being typed
      {false, false, u"12"}, {true, true, u"20"},
  };
  for (const auto& Step : Steps) {
    EXPECT_EQ(bool(Step.Older ? Calculator.RecallOlder() : Calculator.RecallNewer()), Step.Moved);
    EXPECT_EQ(Fixture.Host.Display, Step.Display);
  }
  // A key ends the stepping: Down no longer gives back the typed 12.
  EXPECT_EQ(Fixture.Click(u"+"), u"20");
  EXPECT_FALSE(Calculator.RecallNewer());
  EXPECT_TRUE(Calculator.RecallOlder());
  EXPECT_TRUE(Calculator.RecallNewer());  // back to the 20 shown before
  EXPECT_EQ(Fixture.Click(u"1="), u"21");

  // What was typed goes on being typed when it comes back.
  Fixture.Click(u"C12");
  EXPECT_TRUE(Calculator.RecallOlder());
  EXPECT_TRUE(Calculator.RecallNewer());
  EXPECT_EQ(Fixture.Click(u"3"), u"123");
}

// A second statement of the key rules with the journal, written apart from
// the engine: every line ever recorded in a plain vector, numbers written by
// FloatToStr. The engine must agree with it after every sequence.
class TReferenceModel {
 public:
  explicit TReferenceModel(TFormatSettings Settings) : FSettings(Settings) {}

  // A key, '<' Backspace, 'u' Up, 'd' Down; Pasted for 'p', Index for 'r'.
  void Key(char16_t K, std::u16string_view Pasted, size_t Index) {
    if (K != u'u' && K != u'd') FStep = -1;
    if (IsDigitKey(K)) {
      Display = NewEntry || Display == u"0" ? std::u16string(1, K) : Display + K;
      NewEntry = false;
    } else if (IsOperatorKey(K)) {
      Operand1 = Read(Display);
      Operator = K;
      NewEntry = true;
    } else if (K == u'C') {
      Display = u"0";
      Operand1 = 0;
      Operator = 0;
      NewEntry = true;
    } else if (K == u'=') {
      const double Operand2 = Read(Display);
      if (Operator == 0 || (Operator == u'/' && Operand2 == 0)) return;
      const double Result = Operator == u'+'   ? Operand1 + Operand2
                            : Operator == u'-' ? Operand1 - Operand2
                            : Operator == u'*' ? Operand1 * Operand2
                                               : Operand1 / Operand2;
      Display = FloatToStr(Result, FSettings);
      NewEntry = true;
      Results.push_back(Display);
      Lines.push_back(FloatToStr(Operand1, FSettings) + u' ' + Operator + u' ' +
                      FloatToStr(Operand2, FSettings) + u" = " + Display);
    } else if (K == u'<') {
      if (!NewEntry) Display = Display.size() > 1 ? Display.substr(0, Display.size() - 1) : u"0";
    } else if (K == u'p') {
      Display = FloatToStr(Read(Pasted), FSettings);
      NewEntry = true;
    } else if (K == u'r') {
      if (Index >= Kept()) return;
      Display = Results[Results.size() - Kept() + Index];
      NewEntry = true;
    } else if (K == u'u') {
      if (Kept() == 0 || FStep == 0) return;
      if (FStep < 0) {
        FBefore = Display;
        FBeforeNewEntry = NewEntry;
        FStep = int(Kept());
      }
      --FStep;
      Display = Results[Results.size() - Kept() + FStep];
      NewEntry = true;
    } else if (K == u'd') {
      if (FStep < 0) return;
      if (++FStep < int(Kept())) {
        Display = Results[Results.size() - Kept() + FStep];
        NewEntry = true;
      } else {
        FStep = -1;
        Display = FBefore;
        NewEntry = FBeforeNewEntry;
      }
    }
  }
  size_t Kept() const { return std::min<size_t>(Lines.size(), 1000); }

  std::u16string Display = u"0";
  std::vector<std::u16string> Lines, Results;

 private:
  double Read(std::u16string_view Text) const { return StrToFloatDef(Text, 0, FSettings); }

  TFormatSettings FSettings;
  double Operand1 = 0;
  char16_t Operator = 0;
  bool NewEntry = true;
  int FStep = -1;
  std::u16string FBefore;
  bool FBeforeNewEntry = false;
};

TEST(Journal, MatchesTheReferenceModelOnRandomSequences) {
  std::mt19937 Random(20261215);
  const std::u16string Alphabet = u"0123456789+-*/=C0===//<pruuudd";
  const std::u16string_view Pastes[] = {u"0,25", u"-2", u"1,5E20", u"INF", u"NAN", u"-INF", u"1E-5", u"0"};
  const auto Pick = [&Random](size_t Count) {
    return std::uniform_int_distribution<size_t>(0, Count - 1)(Random);
  };
  for (int Round = 0; Round < 2000; ++Round) {
    // Now and then a run long enough to pass the journal's bound.
    const size_t Length = Round % 500 == 0 ? 20000 : Pick(60);
    TCalculatorFixture Fixture;
    TReferenceModel Model({u','});
    std::u16string Keys;
    for (size_t k = 0; k < Length; ++k) {
      const char16_t Key = Alphabet[Pick(Alphabet.size())];
      const std::u16string_view Pasted = Pastes[Pick(std::size(Pastes))];
      const size_t Index = Pick(Model.Kept() + 2);
      Keys.push_back(Key);
      Model.Key(Key, Pasted, Index);
      switch (Key) {
        case u'<':
          Fixture.Calculator.Backspace();
          break;
        case u'p':
          Fixture.Calculator.Paste(Pasted);
          break;
        case u'r':
          Fixture.Calculator.RecallResult(Index);
          break;
        case u'u':
          Fixture.Calculator.RecallOlder();
          break;
        case u'd':
          Fixture.Calculator.RecallNewer();
          break;
        default:
          Fixture.Calculator.ButtonClick(std::u16string_view(&Key, 1));
      }
      ASSERT_EQ(Fixture.Host.Display, Model.Display) << Utf8(Keys);
    }
    const TJournal& Journal = Fixture.Calculator.Journal();
    if (Length > 1000) {
      EXPECT_GT(Model.Lines.size(), TJournal::Capacity);  // past the bound
    }
    ASSERT_EQ(Journal.Count(), Model.Kept()) << Utf8(Keys);
    for (size_t i = 0; i < Journal.Count(); ++i)
      ASSERT_EQ(Journal.Line(i), Model.Lines[Model.Lines.size() - Model.Kept() + i]) << Utf8(Keys);
  }
}

}  // namespace
