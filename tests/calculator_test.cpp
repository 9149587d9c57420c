// SPDX-License-Identifier: MIT
#include "calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "keys.h"
#include "test_host.h"
#include "text_names.h"

namespace {

struct TKeysCase {
  const char16_t* Keys;
  const char16_t* Display;
  int Messages = 0;
};

std::string Utf8(std::u16string_view Text) {
  std::string Out;
  for (char16_t C : Text) Out += C < 0x80 ? char(C) : '?';
  return Out;
}

void PrintTo(const TKeysCase& Case, std::ostream* Out) { *Out << Utf8(Case.Keys); }

std::string KeysName(const testing::TestParamInfo<TKeysCase>& Info) { return TextName(Info.param.Keys); }

class KeySequence : public testing::TestWithParam<TKeysCase> {};

TEST_P(KeySequence, ShowsDisplay) {
  TCalculatorFixture Fixture;
  EXPECT_EQ(Fixture.Click(GetParam().Keys), GetParam().Display);
  EXPECT_EQ(Fixture.Host.Messages.size(), size_t(GetParam().Messages));
}

// Keys pressed in order, and the display after the last one (comma separator).
INSTANTIATE_TEST_SUITE_P(Typing, KeySequence,
                         testing::Values(TKeysCase{u"", u"0"},        // start
                                         TKeysCase{u"000", u"0"},     // a digit replaces a lone 0
                                         TKeysCase{u"05", u"5"},      // no leading zero remains
                                         TKeysCase{u"123", u"123"},   // digits append
                                         TKeysCase{u"7+5", u"5"},     // first digit after an operator
                                         TKeysCase{u"12=3", u"123"},  // = without operator: nothing
                                         TKeysCase{u"5+C3=", u"3"},   // C clears operand and operator
                                         TKeysCase{u"12C", u"0"},     //
                                         TKeysCase{u"12345678901234567890", u"12345678901234567890"}),
                         KeysName);

INSTANTIATE_TEST_SUITE_P(Operators, KeySequence,
                         testing::Values(TKeysCase{u"7+5=", u"12"},     //
                                         TKeysCase{u"7+5==", u"19"},    // = repeats the operation: 7 + 12
                                         TKeysCase{u"2+3=*4=", u"20"},  // operator after = takes result
                                         TKeysCase{u"6+*2=", u"12"},    // second of two operators wins
                                         TKeysCase{u"2+3*4=", u"12"},   // no precedence, no chaining
                                         TKeysCase{u"2+3==", u"7"},     //
                                         TKeysCase{u"2+3===", u"9"},    //
                                         TKeysCase{u"10-3=", u"7"},     //
                                         TKeysCase{u"10-3==", u"3"},    //
                                         TKeysCase{u"3-5=", u"-2"},     //
                                         TKeysCase{u"3-5=*4=", u"-8"},  //
                                         TKeysCase{u"7=", u"7"},        //
                                         TKeysCase{u"5+=", u"10"},      // the shown 5 is both operands
                                         TKeysCase{u"2*3===", u"24"},   // 6, 12, 24
                                         TKeysCase{u"1/8=", u"0,125"},  //
                                         TKeysCase{u"1/3=", u"0,333333333333333"},
                                         TKeysCase{u"2/3=", u"0,666666666666667"},
                                         TKeysCase{u"398/45=", u"8,84444444444445"},
                                         TKeysCase{u"9/179=", u"0,0502793296089386"},
                                         TKeysCase{u"999999999999999+1=", u"1E15"},
                                         TKeysCase{u"1234567890123456789+0=", u"1,23456789012346E18"},
                                         TKeysCase{u"1/100000=", u"1E-5"}, TKeysCase{u"1/10000=", u"0,0001"}),
                         KeysName);

INSTANTIATE_TEST_SUITE_P(DivisionByZero, KeySequence,
                         testing::Values(TKeysCase{u"5/0=", u"0", 1},   // the display keeps 0
                                         TKeysCase{u"0/0=", u"0", 1},   //
                                         TKeysCase{u"5/0=7", u"7", 1},  // typing goes on
                                         TKeysCase{u"5/0==", u"0", 2},  // refused each time
                                         TKeysCase{u"8/0=2=", u"4", 1}),
                         KeysName);  // the 8 and "/" stay pending

// Past the double range results show as INF, -INF and NAN, and operator keys
// read those texts back. A typed number of 309 nines is already beyond it.
TEST(Calculator, InfinitiesAndNaNShowAsTextAndReadBack) {
  const std::u16string Huge(309, u'9');
  const struct {
    std::u16string Keys;
    std::u16string_view Display;
  } Cases[] = {
      {u"99999999*=*=*=*=*=*=", u"INF"},  // squared up past the range
      {Huge + u"+0=", u"INF"},           {u"0-" + Huge + u"=", u"-INF"},
      {Huge + u"+0=*0=", u"NAN"},  // INF * 0
      {Huge + u"+0=-5=", u"INF"},  // INF - 5
      {Huge + u"+0=-=", u"NAN"},   // INF - INF
      {Huge + u"+0=/=", u"NAN"},   // INF / INF
      {Huge + u"+0=/0=", u"0"},    // still a division by zero: refused
      {u"0-" + Huge + u"=*=", u"INF"},   {u"0-" + Huge + u"=/2=", u"-INF"},
      {u"5/" + Huge + u"=", u"0"},       {Huge + u"+0=*0=+5=", u"NAN"},  // NAN + 5
      {Huge + u"+0=*0=/=", u"NAN"},                                      // a NaN divisor is divided by
  };
  for (const auto& Case : Cases) {
    TCalculatorFixture Fixture;
    EXPECT_EQ(Fixture.Click(Case.Keys), Case.Display) << Utf8(Case.Keys);
  }
}

// Every operator after INF, -INF and NAN on the display, with an ordinary,
// a zero and an infinite second operand (IEEE 754 arithmetic throughout).
TEST(Calculator, EveryOperatorAfterNonFiniteValues) {
  const std::u16string Huge(309, u'9');
  const std::u16string Shown[] = {Huge + u"+0=", u"0-" + Huge + u"=", Huge + u"+0=*0="};  // INF, -INF, NAN
  const struct {
    int Start;  // index into Shown
    std::u16string_view Operation;
    std::u16string_view Display;
    int Messages = 0;
  } Cases[] = {
      {0, u"+5=", u"INF"},  {0, u"-5=", u"INF"},  {0, u"*5=", u"INF"},  {0, u"/5=", u"INF"},
      {0, u"+0=", u"INF"},  {0, u"-0=", u"INF"},  {0, u"*0=", u"NAN"},  {0, u"/0=", u"0", 1},
      {0, u"+=", u"INF"},   {0, u"-=", u"NAN"},   {0, u"*=", u"INF"},   {0, u"/=", u"NAN"},
      {1, u"+5=", u"-INF"}, {1, u"-5=", u"-INF"}, {1, u"*5=", u"-INF"}, {1, u"/5=", u"-INF"},
      {1, u"*0=", u"NAN"},  {1, u"/0=", u"0", 1}, {1, u"+=", u"-INF"},  {1, u"-=", u"NAN"},
      {1, u"*=", u"INF"},   {1, u"/=", u"NAN"},   {2, u"+5=", u"NAN"},  {2, u"-5=", u"NAN"},
      {2, u"*5=", u"NAN"},  {2, u"/5=", u"NAN"},  {2, u"*0=", u"NAN"},  {2, u"/0=", u"0", 1},
      {2, u"+=", u"NAN"},   {2, u"/=", u"NAN"},   {2, u"=", u"NAN"},    {0, u"C", u"0"},
  };
  for (const auto& Case : Cases) {
    TCalculatorFixture Fixture;
    Fixture.Click(Shown[Case.Start]);
    const std::u16string Keys(Case.Operation);
    EXPECT_EQ(Fixture.Click(Keys), Case.Display) << Utf8(Shown[Case.Start].substr(0, 3)) << Utf8(Keys);
    EXPECT_EQ(Fixture.Host.Messages.size(), size_t(Case.Messages)) << Utf8(Keys);
  }
}

TEST(Calculator, StateAfterEachKindOfKey) {
  TCalculatorFixture Fixture;
  const TCalculator& Calculator = Fixture.Calculator;
  EXPECT_TRUE(Calculator.IsNewEntry());
  EXPECT_EQ(Calculator.Operator(), 0);

  Fixture.Click(u"2+3*");  // an operator replaces the pending one without evaluating
  EXPECT_EQ(Calculator.Operand1(), 3);
  EXPECT_EQ(Calculator.Operator(), u'*');
  EXPECT_TRUE(Calculator.IsNewEntry());

  Fixture.Click(u"4");
  EXPECT_FALSE(Calculator.IsNewEntry());
  Fixture.Click(u"=");
  EXPECT_EQ(Fixture.Host.Display, u"12");
  EXPECT_EQ(Calculator.Operand1(), 3);  // kept for a repeated =
  EXPECT_TRUE(Calculator.IsNewEntry());

  Fixture.Click(u"C");
  EXPECT_EQ(Calculator.Operand1(), 0);
  EXPECT_EQ(Calculator.Operator(), 0);
  EXPECT_TRUE(Calculator.IsNewEntry());
}

TEST(Calculator, DivisionByZeroChangesNothing) {
  TCalculatorFixture Fixture;
  Fixture.Click(u"9/05");
  Fixture.Click(u"C");
  Fixture.Click(u"9/0");
  const bool EntryBefore = Fixture.Calculator.IsNewEntry();
  Fixture.Click(u"=");
  ASSERT_EQ(Fixture.Host.Messages.size(), 1u);
  EXPECT_EQ(Fixture.Host.Messages[0].Text, u"Деление на ноль!");
  EXPECT_EQ(Fixture.Host.Display, u"0");
  EXPECT_EQ(Fixture.Calculator.Operand1(), 9);
  EXPECT_EQ(Fixture.Calculator.Operator(), u'/');
  EXPECT_EQ(Fixture.Calculator.IsNewEntry(), EntryBefore);
}

TEST(Calculator, UnknownCaptionsChangeNothing) {
  TCalculatorFixture Fixture;
  Fixture.Click(u"12+");
  for (std::u16string_view Caption : {u"", u"c", u"==", u"CE", u".", u"x", u"Деление"})
    Fixture.Calculator.ButtonClick(Caption);
  EXPECT_EQ(Fixture.Host.Display, u"12");
  EXPECT_EQ(Fixture.Calculator.Operator(), u'+');
  // Digit and operator keys look only at the first character.
  Fixture.Calculator.ButtonClick(u"3x");
  EXPECT_EQ(Fixture.Host.Display, u"3x");
}

TEST(Calculator, UsesTheGivenDecimalSeparator) {
  for (char16_t Separator : {u'.', u',', u'\u066B'}) {
    TCalculatorFixture Fixture(Separator);
    EXPECT_EQ(Fixture.Click(u"5/2=*2=/4="), u"1" + std::u16string(1, Separator) + u"25");
  }
}

// Pressing a run of keys at once must end exactly where clicking them one by
// one ends, messages included.
TEST(Calculator, PressKeysMatchesClickingOneByOne) {
  std::mt19937 Random(20261215);
  const std::u16string Alphabet = u"0123456789+-*/=C0000===//";
  for (int Round = 0; Round < 2000; ++Round) {
    std::u16string Keys;
    const int Length = std::uniform_int_distribution<int>(0, 40)(Random);
    for (int k = 0; k < Length; ++k)
      Keys.push_back(Alphabet[std::uniform_int_distribution<size_t>(0, Alphabet.size() - 1)(Random)]);
    TCalculatorFixture OneByOne, AtOnce;
    OneByOne.Click(Keys);
    AtOnce.Calculator.PressKeys(Keys);
    ASSERT_EQ(AtOnce.Host.Display, OneByOne.Host.Display) << Utf8(Keys);
    ASSERT_EQ(AtOnce.Host.Messages.size(), OneByOne.Host.Messages.size()) << Utf8(Keys);
    for (size_t m = 0; m < AtOnce.Host.Messages.size(); ++m)
      ASSERT_EQ(AtOnce.Host.Messages[m].DisplayBehind, OneByOne.Host.Messages[m].DisplayBehind);
    const double Operand1 = AtOnce.Calculator.Operand1();
    ASSERT_TRUE(Operand1 == OneByOne.Calculator.Operand1() ||
                (std::isnan(Operand1) && std::isnan(OneByOne.Calculator.Operand1())));
    ASSERT_EQ(AtOnce.Calculator.Operator(), OneByOne.Calculator.Operator());
    ASSERT_EQ(AtOnce.Calculator.IsNewEntry(), OneByOne.Calculator.IsNewEntry());
  }
}

// Keys typed, with '<' for the Backspace key, and the display after them.
class EditingKeys : public testing::TestWithParam<TKeysCase> {};

TEST_P(EditingKeys, ShowsDisplay) {
  TCalculatorFixture Fixture;
  for (const char16_t* Key = GetParam().Keys; *Key; ++Key) {
    if (*Key == u'<')
      Fixture.Calculator.Backspace();
    else
      Fixture.Calculator.ButtonClick(std::u16string_view(Key, 1));
  }
  EXPECT_EQ(Fixture.Host.Display, GetParam().Display);
}

INSTANTIATE_TEST_SUITE_P(Backspace, EditingKeys,
                         testing::Values(TKeysCase{u"123<", u"12"},     // the last digit goes
                                         TKeysCase{u"1<", u"0"},        // the only digit leaves 0
                                         TKeysCase{u"12<<<", u"0"},     // and 0 stays
                                         TKeysCase{u"<", u"0"},         // nothing typed yet
                                         TKeysCase{u"1<5", u"5"},       // the 0 left is replaced
                                         TKeysCase{u"12+<", u"12"},     // after an operator: nothing
                                         TKeysCase{u"12+34<=", u"15"},  // the second operand is 3
                                         TKeysCase{u"12+3=<", u"15"},   // a result stays whole
                                         TKeysCase{u"12+3=<4", u"4"},   // and the next digit replaces it
                                         TKeysCase{u"12C<", u"0"},      // after C: nothing
                                         TKeysCase{u"1<+2=", u"2"}),
                         KeysName);  // 0 + 2

// A pasted text, what the display shows then, and after the keys that follow.
struct TPasteCase {
  const char16_t* Before;  // keys pressed before the paste
  const char16_t* Pasted;
  bool Accepted;
  const char16_t* Display;
  const char16_t* Then = u"";  // keys pressed after it
  const char16_t* DisplayThen = nullptr;
};

void PrintTo(const TPasteCase& Case, std::ostream* Out) {
  *Out << Utf8(Case.Before) << " | " << Utf8(Case.Pasted);
}

class Pasting : public testing::TestWithParam<TPasteCase> {};

// Named by the keys before and the text pasted.
std::string PasteName(const testing::TestParamInfo<TPasteCase>& Info) {
  const std::u16string_view Before = Info.param.Before;
  return (Before.empty() ? std::string() : TextName(Before) + "_then_") + TextName(Info.param.Pasted);
}

TEST_P(Pasting, ShowsDisplay) {
  const TPasteCase& Case = GetParam();
  TCalculatorFixture Fixture;
  Fixture.Click(Case.Before);
  const std::u16string DisplayBefore = Fixture.Host.Display;
  const double Operand1Before = Fixture.Calculator.Operand1();
  EXPECT_EQ(bool(Fixture.Calculator.Paste(Case.Pasted)), Case.Accepted);
  EXPECT_EQ(Fixture.Host.Display, Case.Display);
  if (!Case.Accepted) {
    EXPECT_EQ(Fixture.Host.Display, DisplayBefore);
    EXPECT_EQ(Fixture.Calculator.Operand1(), Operand1Before);
  }
  if (Case.DisplayThen) {
    EXPECT_EQ(Fixture.Click(Case.Then), Case.DisplayThen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Pasting,
    testing::Values(TPasteCase{u"", u"12+3=", true, u"15"},             //
                    TPasteCase{u"", u"12 + 3 =\n", true, u"15"},        // a line from a terminal
                    TPasteCase{u"", u"7\t\u00D7 6\r\n=", true, u"42"},  // tab, CR LF, the times sign
                    TPasteCase{u"", u"8\u00F72=", true, u"4"},          // the division sign
                    TPasteCase{u"", u"9\u22124=", true, u"5"},          // the minus sign
                    TPasteCase{u"", u"1 5", true, u"15"},               //
                    TPasteCase{u"", u"5/0=", true, u"0"},               // the message, as typed
                    TPasteCase{u"7", u"-", true, u"7", u"2=", u"5"}),
    PasteName);  // an operator alone

INSTANTIATE_TEST_SUITE_P(
    Numbers, Pasting,
    testing::Values(TPasteCase{u"5+", u"0,25", true, u"0,25", u"=", u"5,25"},  // taken as the operand
                    TPasteCase{u"", u" -2 \n", true, u"-2", u"3", u"3"},       // the next digit starts anew
                    TPasteCase{u"12", u"-2", true, u"-2", u"*3=", u"-6"},      // replaces what was typed
                    TPasteCase{u"", u"\u22122", true, u"-2"},                  // with the minus sign
                    TPasteCase{u"", u"1,5E20", true, u"1,5E20", u"*2=", u"3E20"},
                    TPasteCase{u"", u"INF", true, u"INF", u"-5=", u"INF"},  //
                    TPasteCase{u"", u"-INF", true, u"-INF"},                //
                    TPasteCase{u"", u"NAN", true, u"NAN"},                  //
                    TPasteCase{u"", u"0,50", true, u"0,5"},                 // shown as a result would be
                    TPasteCase{u"12", u"34", true, u"34", u"5", u"5"},      // a whole number too
                    TPasteCase{u"", u"007", true, u"7"},                    //
                    TPasteCase{u"", u"000", true, u"0"},                    //
                    TPasteCase{u"", u"123456789012345678901", true, u"123456789012345678901"}),
    PasteName);  // every digit

INSTANTIATE_TEST_SUITE_P(Refused, Pasting,
                         testing::Values(TPasteCase{u"12+3", u"", false, u"3"},       //
                                         TPasteCase{u"12+3", u" \n\t", false, u"3"},  //
                                         TPasteCase{u"12+3", u"abc", false, u"3"},    //
                                         TPasteCase{u"12+3", u"2+2=x", false, u"3"},  // refused whole
                                         TPasteCase{u"12+3", u"1.5", false, u"3"},    // not this locale's
                                         TPasteCase{u"12+3", u"1,5 2", false, u"3"},  //
                                         TPasteCase{u"12+3", u"c", false, u"3"},      // C is upper case
                                         TPasteCase{u"12+3", u"\u00BD", false, u"3"}),
                         PasteName);  // one half

// A result the calculator showed, copied and pasted back, shows the same.
TEST(Calculator, PastedResultsShowAsTheyWereShown) {
  std::mt19937_64 Random(20261215);
  for (char16_t Separator : {u',', u'.'}) {
    const TFormatSettings Settings{Separator};
    for (int Round = 0; Round < 20000; ++Round) {
      double Value = 0;
      const uint64_t Bits = Random();
      std::memcpy(&Value, &Bits, sizeof Value);
      const std::u16string Shown = FloatToStr(Value, Settings);
      if (std::isfinite(Value) && std::isinf(StrToFloatDef(Shown, 0, Settings))) {
        continue;  // rounded past the largest double, it reads back as INF
      }
      TCalculatorFixture Fixture(Separator);
      Fixture.Click(u"12");
      ASSERT_TRUE(Fixture.Calculator.Paste(u" " + Shown + u"\n"));
      ASSERT_EQ(Fixture.Host.Display, Shown);
      ASSERT_TRUE(Fixture.Calculator.IsNewEntry());
    }
  }
}

TEST(Calculator, MillionTypedDigitsReadAsInfinity) {
  TCalculatorFixture Fixture;
  const std::u16string Digits(1'000'000, u'9');
  Fixture.Calculator.PressKeys(Digits);
  EXPECT_EQ(Fixture.Host.Display.size(), Digits.size());  // shown exactly as typed
  EXPECT_EQ(Fixture.Host.Writes, 2);                      // once at start, once for the run
  Fixture.Calculator.PressKeys(u"+1=");
  EXPECT_EQ(Fixture.Host.Display, u"INF");
}

TEST(Calculator, TenThousandEqualsInARow) {
  TCalculatorFixture Fixture;
  Fixture.Click(u"1+1");
  Fixture.Calculator.PressKeys(std::u16string(10'000, u'='));
  EXPECT_EQ(Fixture.Host.Display, u"10001");
}

// What the engine says an input did, which the window and what screen readers
// hear are told from alone.
enum class TInput { Key, Backspace, Paste, Recall, Older, Newer };

TKeyEffect Apply(TCalculator& Calculator, TInput Input, std::u16string_view Text, size_t Index = 0) {
  switch (Input) {
    case TInput::Key:
      return Calculator.ButtonClick(Text);
    case TInput::Backspace:
      return Calculator.Backspace();
    case TInput::Paste:
      return Calculator.Paste(Text);
    case TInput::Recall:
      return Calculator.RecallResult(Index);
    case TInput::Older:
      return Calculator.RecallOlder();
    case TInput::Newer:
      return Calculator.RecallNewer();
  }
  return {};
}

TEST(Calculator, TellsWhatAnInputDid) {
  const struct {
    std::u16string_view Before;  // keys clicked first
    TInput Input;
    std::u16string_view Text;  // the key or the pasted text; a recall's line is 0
    bool Refused, DivisionByZero, Changed;
    std::u16string_view Display, TakenBack;
  } Cases[] = {
      {u"12", TInput::Backspace, u"", false, false, true, u"1", u"2"},
      {u"5", TInput::Backspace, u"", false, false, true, u"0", u""},      // the only digit gives way
      {u"C0", TInput::Backspace, u"", false, false, false, u"0", u""},    // "0" stays "0"
      {u"2+3=", TInput::Backspace, u"", false, false, false, u"5", u""},  // nothing typed
      {u"5/0", TInput::Key, u"=", false, true, false, u"0", u""},
      {u"7", TInput::Key, u"+", false, false, false, u"7", u""},
      {u"7", TInput::Key, u"x", true, false, false, u"7", u""},
      {u"7", TInput::Paste, u"abc", true, false, false, u"7", u""},
      {u"12", TInput::Paste, u" 12\n", false, false, false, u"12", u""},  // written again, unchanged
      {u"", TInput::Paste, u"5/0=", false, true, false, u"0", u""},       // the message over the 0 typed
      {u"2+3=4*5=", TInput::Older, u"", false, false, false, u"20", u""},
      {u"2+3=7", TInput::Older, u"", false, false, true, u"5", u""},
      {u"", TInput::Older, u"", true, false, false, u"0", u""},      // an empty journal
      {u"2+3=", TInput::Newer, u"", true, false, false, u"5", u""},  // not stepping
      {u"2+3=7", TInput::Recall, u"", false, false, true, u"5", u""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Utf8(Case.Before) + " then " + std::to_string(int(Case.Input)) + " " + Utf8(Case.Text));
    TCalculatorFixture Fixture;
    Fixture.Click(Case.Before);
    const TKeyEffect Effect = Apply(Fixture.Calculator, Case.Input, Case.Text);
    EXPECT_EQ(Effect.Refused, Case.Refused);
    EXPECT_EQ(bool(Effect), !Case.Refused);
    EXPECT_EQ(Effect.DivisionByZero, Case.DivisionByZero);
    EXPECT_EQ(Effect.DisplayChanged, Case.Changed);
    if (!Case.Refused) {
      EXPECT_EQ(Effect.Display, Case.Display);
    }
    EXPECT_EQ(Fixture.Host.Display, Case.Display);
    EXPECT_EQ(Effect.TakenBack, Case.TakenBack);
  }
}

// The account against the host's own record, over random inputs: the text it
// gives is the display's, said to be written when the host's was, a change is
// a change of it, a refusal changes nothing, the division-by-zero mark comes
// with a message, and the digit taken back is what went from the end.
TEST(Calculator, EffectAgreesWithTheHost) {
  std::mt19937 Random(38);
  const std::u16string_view Pastes[] = {u"12", u"-2", u"1/0=", u"abc", u" ", u"3+4="};
  TCalculatorFixture Fixture;
  for (int Step = 0; Step < 20'000; ++Step) {
    const std::u16string Before = Fixture.Host.Display;
    const size_t MessagesBefore = Fixture.Host.Messages.size();
    const int WritesBefore = Fixture.Host.Writes;
    const auto Input = TInput(Random() % 6);
    const char16_t Key = Buttons[Random() % Buttons.size()].front();
    const std::u16string_view Text =
        Input == TInput::Paste ? Pastes[Random() % std::size(Pastes)] : std::u16string_view(&Key, 1);
    const TKeyEffect Effect = Apply(Fixture.Calculator, Input, Text, Random() % 4);
    SCOPED_TRACE(std::to_string(Step) + ": " + Utf8(Before) + " then " + std::to_string(int(Input)) + " " +
                 Utf8(Text));
    if (Effect.Refused) {
      ASSERT_EQ(Fixture.Host.Display, Before);
      ASSERT_EQ(Fixture.Host.Messages.size(), MessagesBefore);
      continue;
    }
    ASSERT_EQ(Effect.Display, Fixture.Host.Display);
    ASSERT_EQ(Effect.DisplayChanged, Fixture.Host.Display != Before);
    ASSERT_EQ(Effect.DisplayWritten, Fixture.Host.Writes > WritesBefore);
    ASSERT_EQ(Effect.DivisionByZero, Fixture.Host.Messages.size() > MessagesBefore);
    if (!Effect.TakenBack.empty()) {
      ASSERT_EQ(Input, TInput::Backspace);
      ASSERT_EQ(Before, Fixture.Host.Display + Effect.TakenBack);
    }
  }
}

}  // namespace
