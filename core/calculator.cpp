// SPDX-License-Identifier: MIT
#include "calculator.h"

#include "keys.h"

// The host is kept by reference, so it must outlive the calculator. Nothing is written to it here;
// the first display text comes from FormCreate.
TCalculator::TCalculator(TCalculatorHost& Host, TFormatSettings FormatSettings)
    : FHost(Host), FFormatSettings(FormatSettings) {}

// Resets only the display and the entry flag; a pending operator, its operand and the journal stay
// as they are.
void TCalculator::FormCreate() {
  EndRecalling();
  FHost.SetDisplayText(u"0");
  FIsNewEntry = true;
}

TKeyEffect TCalculator::ButtonClick(std::u16string_view BtnText) {
  EndRecalling();
  const std::u16string Before = FHost.DisplayText();
  std::u16string Display = Before;
  // The key works on a local copy, and the host gets the text once, after the key is done.
  TKeyEffect Effect = ApplyKey(BtnText, Display);
  Effect.DisplayChanged = Display != Before;
  if (Effect.DisplayWritten) FHost.SetDisplayText(Display);
  if (Effect.DivisionByZero) FHost.ShowMessage(std::u16string(DivisionByZeroMessage));
  Effect.Display = std::move(Display);
  return Effect;
}

void TCalculator::PerformCalculation() { ButtonClick(u"="); }

TKeyEffect TCalculator::PressKeys(std::u16string_view Keys) {
  EndRecalling();
  const std::u16string Before = FHost.DisplayText();
  std::u16string Display = Before;
  TKeyEffect Effect;
  bool Unwritten = false;
  for (char16_t Key : Keys) {
    // A refused key is passed over without marking the whole run refused. With "5/0=7", the "="
    // finds "0" not yet written, so it is written before the message; the 7 then replaces it and
    // is written after the loop.
    const TKeyEffect KeyEffect = ApplyKey(std::u16string_view(&Key, 1), Display);
    Unwritten = Unwritten || KeyEffect.DisplayWritten;
    Effect.DisplayWritten = Effect.DisplayWritten || KeyEffect.DisplayWritten;
    if (KeyEffect.DivisionByZero) {
      // The user sees the message over the display as it stands at that key.
      if (Unwritten) FHost.SetDisplayText(Display);
      Unwritten = false;
      FHost.ShowMessage(std::u16string(DivisionByZeroMessage));
      Effect.DivisionByZero = true;
    }
  }
  if (Unwritten) FHost.SetDisplayText(Display);
  Effect.DisplayChanged = Display != Before;
  Effect.Display = std::move(Display);
  return Effect;
}

TKeyEffect TCalculator::Backspace() {
  EndRecalling();
  std::u16string Display = FHost.DisplayText();
  if (FIsNewEntry) return {.Display = std::move(Display)};
  std::u16string TakenBack;
  if (!Display.empty()) {
    TakenBack = Display.substr(Display.size() - 1);
    Display.pop_back();
  }
  if (Display.empty()) {
    Display = u"0";
    // Taking back from "7" empties the text, so "0" is shown and no digit is reported. FIsNewEntry
    // stays false, yet the next digit still replaces the "0", because ApplyKey does not append to
    // a lone zero.
    TakenBack.clear();  // the whole number gave way
  }
  TKeyEffect Effect = Show(Display);
  Effect.TakenBack = std::move(TakenBack);
  return Effect;
}

namespace {

// The white space a pasted text may carry: a line from a terminal ends in a
// newline, a table cell in a tab.
constexpr std::u16string_view PastedSpaces = u" \t\r\n";

bool IsPastedSpace(char16_t C) { return PastedSpaces.find(C) != std::u16string_view::npos; }

// The multiplication, division and minus signs of typeset text, as keys.
char16_t AsKeyCharacter(char16_t C) {
  // Runs before the text is read as a number, so a typeset minus in front of 2 gives the number
  // -2, not a minus key followed by a digit.
  switch (C) {
    case u'\u00D7':
      return u'*';
    case u'\u00F7':
      return u'/';
    case u'\u2212':
      return u'-';
    default:
      return C;
  }
}

bool IsAllDigits(std::u16string_view Text) {
  for (char16_t C : Text)
    if (!IsDigitKey(C)) return false;
  return true;
}

}  // namespace

TKeyEffect TCalculator::Paste(std::u16string_view Text) {
  EndRecalling();
  std::u16string Trimmed;
  const size_t First = Text.find_first_not_of(PastedSpaces);
  if (First == std::u16string_view::npos) return {.Refused = true};
  const size_t Last = Text.find_last_not_of(PastedSpaces);
  Trimmed.reserve(Last - First + 1);
  for (char16_t C : Text.substr(First, Last - First + 1)) Trimmed.push_back(AsKeyCharacter(C));

  // A whole number keeps every digit, however long, as a typed one does.
  if (IsAllDigits(Trimmed)) {
    // Drops leading zeros: "007" becomes "7", and "000", with no significant digit, becomes "0".
    // Going through a double instead would round a long number.
    const size_t FirstSignificant = Trimmed.find_first_not_of(u'0');
    return ShowNumber(FirstSignificant == std::u16string::npos ? u"0" : Trimmed.substr(FirstSignificant));
  }
  double Value = 0;
  if (TryStrToFloat(Trimmed, Value, FFormatSettings)) return ShowNumber(FloatToStr(Value, FFormatSettings));

  std::u16string Keys;
  Keys.reserve(Trimmed.size());
  for (char16_t C : Trimmed) {
    if (IsPastedSpace(C)) continue;
    // Keys are gathered before the first is pressed, so one unknown character refuses the whole
    // text with no key half applied.
    if (!IsKeyCaption(C)) return {.Refused = true};
    Keys.push_back(C);
  }
  return PressKeys(Keys);
}

TKeyEffect TCalculator::Show(const std::u16string& Text) {
  // The effect is built before the write, since afterwards the host's text would equal Text and no
  // change would be seen.
  TKeyEffect Effect{.DisplayWritten = true, .DisplayChanged = Text != FHost.DisplayText(), .Display = Text};
  FHost.SetDisplayText(Text);
  return Effect;
}

TKeyEffect TCalculator::ShowNumber(const std::u16string& Text) {
  // FOperand1 and FOperator are left alone, so 5, "+", a pasted 3 and "=" give 8.
  FIsNewEntry = true;
  return Show(Text);
}

void TCalculator::ClearJournal() {
  EndRecalling();
  FJournal.Clear();
}

void TCalculator::RestoreJournal(const std::vector<TJournalEntry>& Kept) {
  // FRecalled counts from the oldest line, so lines put in front would make it point at another
  // one.
  EndRecalling();
  FJournal.AddOlder(Kept);
}

TKeyEffect TCalculator::RecallResult(std::size_t Index) {
  EndRecalling();
  if (Index >= FJournal.Count()) return {.Refused = true};
  // The text exactly as it was shown: read back and written anew, the
  // largest double rounded up would come back as INF.
  return ShowNumber(FJournal.Entry(Index).Result);
}

TKeyEffect TCalculator::RecallOlder() {
  if (FRecalled == 0 || FJournal.IsEmpty()) return {.Refused = true};
  if (FRecalled == NotRecalling) {
    FShownBeforeRecall = FHost.DisplayText();
    FNewEntryBeforeRecall = FIsNewEntry;
    // Starts one past the newest line, and the decrement below lands on it. With three lines the
    // steps show 2, 1, 0, and the next call is refused.
    FRecalled = FJournal.Count();
  }
  --FRecalled;
  return ShowNumber(FJournal.Entry(FRecalled).Result);
}

TKeyEffect TCalculator::RecallNewer() {
  if (FRecalled == NotRecalling) return {.Refused = true};
  if (++FRecalled < FJournal.Count()) return ShowNumber(FJournal.Entry(FRecalled).Result);
  // Past the newest: the number as it was, being typed or shown.
  EndRecalling();
  // Restored, and shown through Show rather than ShowNumber, so a half-typed "12" can still go on
  // to "123".
  FIsNewEntry = FNewEntryBeforeRecall;
  return Show(FShownBeforeRecall);
}

TKeyEffect TCalculator::ApplyKey(std::u16string_view BtnText, std::u16string& Display) {
  if (BtnText.empty()) return {.Refused = true};
  const char16_t First = BtnText.front();
  if (IsDigitKey(First)) {
    if (!FIsNewEntry && Display != u"0") {
      Display.append(BtnText);
    } else {
      Display.assign(BtnText);
    }
    FIsNewEntry = false;
    return {.DisplayWritten = true};
  }
  if (IsOperatorKey(First)) {
    // An operator already pending is replaced, not calculated: "2+3*4=" stores 3 and "*" here and
    // ends at 12. The display stays as it is until the next digit.
    FOperand1 = StrToFloatDef(Display, 0, FFormatSettings);
    FOperator = First;
    FIsNewEntry = true;
    return {};
  }
  if (BtnText == u"=") return Calculate(Display);
  if (BtnText == u"C") {
    Display.assign(u"0");
    FOperand1 = 0;
    FOperator = 0;
    FIsNewEntry = true;
    return {.DisplayWritten = true};
  }
  return {.Refused = true};
}

TKeyEffect TCalculator::Calculate(std::u16string& Display) {
  // The second operand is the number on the display, and FOperand1 and FOperator survive the
  // calculation. So "10-3=" shows 7, and another "=" computes 10 - 7 and shows 3.
  const double Operand2 = StrToFloatDef(Display, 0, FFormatSettings);
  double ResultValue = 0;
  switch (FOperator) {
    case u'+':
      ResultValue = FOperand1 + Operand2;
      break;
    case u'-':
      ResultValue = FOperand1 - Operand2;
      break;
    case u'*':
      ResultValue = FOperand1 * Operand2;
      break;
    case u'/':
      // A NaN divisor is not equal to zero and is divided by.
      if (Operand2 == 0) return {.DivisionByZero = true};
      ResultValue = FOperand1 / Operand2;
      break;
    default:
      // The entry flag is kept too: 12, "=", 3 gives "123".
      return {};  // no operator pending
  }
  Display = FloatToStr(ResultValue, FFormatSettings);
  FJournal.Add({.Operand1 = FloatToStr(FOperand1, FFormatSettings),
                .Operator = FOperator,
                .Operand2 = FloatToStr(Operand2, FFormatSettings),
                .Result = Display});
  // The host hears of the line while its own display still holds the older text; ButtonClick or
  // PressKeys writes the result later.
  FHost.JournalLineAdded(FJournal.Entry(FJournal.Count() - 1));
  FIsNewEntry = true;
  return {.DisplayWritten = true};
}
