// SPDX-License-Identifier: MIT
#include "calculator.h"

#include "keys.h"

TCalculator::TCalculator(TCalculatorHost& Host, TFormatSettings FormatSettings)
    : FHost(Host), FFormatSettings(FormatSettings) {}

void TCalculator::FormCreate() {
  EndRecalling();
  FHost.SetDisplayText(u"0");
  FIsNewEntry = true;
}

void TCalculator::ButtonClick(std::u16string_view BtnText) {
  EndRecalling();
  std::u16string Display = FHost.DisplayText();
  const TKeyEffect Effect = ApplyKey(BtnText, Display);
  if (Effect.DisplayWritten) FHost.SetDisplayText(Display);
  if (Effect.DivisionByZero) FHost.ShowMessage(std::u16string(DivisionByZeroMessage));
}

void TCalculator::PerformCalculation() { ButtonClick(u"="); }

void TCalculator::PressKeys(std::u16string_view Keys) {
  EndRecalling();
  std::u16string Display = FHost.DisplayText();
  bool Unwritten = false;
  for (char16_t Key : Keys) {
    const TKeyEffect Effect = ApplyKey(std::u16string_view(&Key, 1), Display);
    Unwritten = Unwritten || Effect.DisplayWritten;
    if (Effect.DivisionByZero) {
      // The user sees the message over the display as it stands at that key.
      if (Unwritten) FHost.SetDisplayText(Display);
      Unwritten = false;
      FHost.ShowMessage(std::u16string(DivisionByZeroMessage));
    }
  }
  if (Unwritten) FHost.SetDisplayText(Display);
}

void TCalculator::Backspace() {
  EndRecalling();
  if (FIsNewEntry) return;
  std::u16string Display = FHost.DisplayText();
  if (!Display.empty()) Display.pop_back();
  if (Display.empty()) Display = u"0";
  FHost.SetDisplayText(Display);
}

namespace {

// The white space a pasted text may carry: a line from a terminal ends in a
// newline, a table cell in a tab.
constexpr std::u16string_view PastedSpaces = u" \t\r\n";

bool IsPastedSpace(char16_t C) { return PastedSpaces.find(C) != std::u16string_view::npos; }

// The multiplication, division and minus signs of typeset text, as keys.
char16_t AsKeyCharacter(char16_t C) {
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

bool TCalculator::Paste(std::u16string_view Text) {
  EndRecalling();
  std::u16string Trimmed;
  const size_t First = Text.find_first_not_of(PastedSpaces);
  if (First == std::u16string_view::npos) return false;
  const size_t Last = Text.find_last_not_of(PastedSpaces);
  Trimmed.reserve(Last - First + 1);
  for (char16_t C : Text.substr(First, Last - First + 1)) Trimmed.push_back(AsKeyCharacter(C));

  // A whole number keeps every digit, however long, as a typed one does.
  if (IsAllDigits(Trimmed)) {
    const size_t FirstSignificant = Trimmed.find_first_not_of(u'0');
    ShowNumber(FirstSignificant == std::u16string::npos ? u"0" : Trimmed.substr(FirstSignificant));
    return true;
  }
  double Value = 0;
  if (TryStrToFloat(Trimmed, Value, FFormatSettings)) {
    ShowNumber(FloatToStr(Value, FFormatSettings));
    return true;
  }

  std::u16string Keys;
  Keys.reserve(Trimmed.size());
  for (char16_t C : Trimmed) {
    if (IsPastedSpace(C)) continue;
    if (!IsKeyCaption(C)) return false;
    Keys.push_back(C);
  }
  PressKeys(Keys);
  return true;
}

void TCalculator::ShowNumber(const std::u16string& Text) {
  FIsNewEntry = true;
  FHost.SetDisplayText(Text);
}

void TCalculator::ClearJournal() {
  EndRecalling();
  FJournal.Clear();
}

bool TCalculator::RecallResult(std::size_t Index) {
  EndRecalling();
  if (Index >= FJournal.Count()) return false;
  // The text exactly as it was shown: read back and written anew, the
  // largest double rounded up would come back as INF.
  ShowNumber(FJournal.Entry(Index).Result);
  return true;
}

bool TCalculator::RecallOlder() {
  if (FRecalled == 0 || FJournal.IsEmpty()) return false;
  if (FRecalled == NotRecalling) {
    FShownBeforeRecall = FHost.DisplayText();
    FNewEntryBeforeRecall = FIsNewEntry;
    FRecalled = FJournal.Count();
  }
  --FRecalled;
  ShowNumber(FJournal.Entry(FRecalled).Result);
  return true;
}

bool TCalculator::RecallNewer() {
  if (FRecalled == NotRecalling) return false;
  if (++FRecalled < FJournal.Count()) {
    ShowNumber(FJournal.Entry(FRecalled).Result);
    return true;
  }
  // Past the newest: the number as it was, being typed or shown.
  EndRecalling();
  FIsNewEntry = FNewEntryBeforeRecall;
  FHost.SetDisplayText(FShownBeforeRecall);
  return true;
}

TCalculator::TKeyEffect TCalculator::ApplyKey(std::u16string_view BtnText, std::u16string& Display) {
  if (BtnText.empty()) return {};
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
  return {};
}

TCalculator::TKeyEffect TCalculator::Calculate(std::u16string& Display) {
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
      return {};  // no operator pending
  }
  Display = FloatToStr(ResultValue, FFormatSettings);
  FJournal.Add({.Operand1 = FloatToStr(FOperand1, FFormatSettings),
                .Operator = FOperator,
                .Operand2 = FloatToStr(Operand2, FFormatSettings),
                .Result = Display});
  FIsNewEntry = true;
  return {.DisplayWritten = true};
}
