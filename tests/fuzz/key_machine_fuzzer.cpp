// SPDX-License-Identifier: MIT
// The calculator on arbitrary key sequences. After every key the display must
// be a typed whole number or a text FloatToStr wrote, and such a text must
// read back to the same text (save one that rounds past the largest double,
// which reads back as INF).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calculator.h"
#include "fuzz_input.h"
#include "keys.h"
#include "number_text.h"

namespace {

class TFuzzHost final : public TCalculatorHost {
 public:
  std::u16string DisplayText() const override { return Display; }
  void SetDisplayText(const std::u16string& Text) override { Display = Text; }
  void ShowMessage(const std::u16string& Msg) override {
    if (Msg != DivisionByZeroMessage) std::abort();
  }
  std::u16string Display;
};

bool IsTypedWholeNumber(const std::u16string& Text) {
  if (Text.empty() || (Text[0] == u'0' && Text.size() > 1)) return false;
  for (char16_t C : Text)
    if (!IsDigitKey(C)) return false;
  return true;
}

bool IsLargestRoundedUp(const std::u16string& Text, char16_t Separator) {
  std::u16string Largest = u"1,79769313486232E308";
  Largest[1] = Separator;
  return Text == Largest || Text == u"-" + Largest;
}

void CheckDisplay(const std::u16string& Display, const TFormatSettings& Settings) {
  if (IsTypedWholeNumber(Display)) return;
  const std::u16string Again = FloatToStr(StrToFloatDef(Display, 0, Settings), Settings);
  if (Again == Display) return;
  if (IsLargestRoundedUp(Display, Settings.DecimalSeparator) &&
      Again == (Display[0] == u'-' ? u"-INF" : u"INF"))
    return;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const TFormatSettings Settings{PickSeparator(Data[0])};
  TFuzzHost Host;
  TCalculator Calculator(Host, Settings);
  Calculator.FormCreate();
  for (size_t i = 1; i < Size; ++i) {
    // Mostly keypad keys; now and then a caption no key has, a result taken
    // back from the journal, Backspace, or a short pasted text.
    const uint8_t Byte = Data[i];
    if (Byte < 240) {
      Calculator.ButtonClick(Buttons[Byte % Buttons.size()]);
    } else if (Byte < 243) {
      Calculator.ButtonClick(u"x");
    } else if (Byte == 243) {
      Calculator.RecallOlder();
    } else if (Byte == 244) {
      Calculator.RecallNewer();
    } else if (Byte == 245) {
      Calculator.RecallResult(i < Size - 1 ? Data[++i] : 0);
    } else if (Byte < 252) {
      Calculator.Backspace();
    } else {
      constexpr std::u16string_view Pasted = u"0123456789+-*/=C ,.eE\t\nINFA\u00D7\u2212x";
      std::u16string Text;
      const size_t End = std::min(Size, i + 1 + Byte % 4 * 4);
      for (++i; i < End; ++i) Text.push_back(Pasted[Data[i] % Pasted.size()]);
      --i;
      Calculator.Paste(Text);
    }
    CheckDisplay(Host.Display, Settings);
    if (Calculator.Journal().Count() > TJournal::Capacity) std::abort();
  }
  return 0;
}
