// SPDX-License-Identifier: MIT
#include "calculator.h"

#include "keys.h"

TCalculator::TCalculator(TCalculatorHost& Host, TFormatSettings FormatSettings)
    : FHost(Host), FFormatSettings(FormatSettings) {}

void TCalculator::FormCreate() {
  FHost.SetDisplayText(u"0");
  FIsNewEntry = true;
}

void TCalculator::ButtonClick(std::u16string_view BtnText) {
  std::u16string Display = FHost.DisplayText();
  const TKeyEffect Effect = ApplyKey(BtnText, Display);
  if (Effect.DisplayWritten) FHost.SetDisplayText(Display);
  if (Effect.DivisionByZero) FHost.ShowMessage(std::u16string(DivisionByZeroMessage));
}

void TCalculator::PerformCalculation() { ButtonClick(u"="); }

void TCalculator::PressKeys(std::u16string_view Keys) {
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
  FIsNewEntry = true;
  return {.DisplayWritten = true};
}
