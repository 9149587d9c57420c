// SPDX-License-Identifier: MIT
// A calculator host for the tests: the display is a string, messages are kept.
#pragma once

#include <string>
#include <vector>

#include "calculator.h"

class TTestHost final : public TCalculatorHost {
 public:
  std::u16string DisplayText() const override { return Display; }
  void SetDisplayText(const std::u16string& Text) override {
    Display = Text;
    ++Writes;
  }
  void ShowMessage(const std::u16string& Msg) override { Messages.push_back({Msg, Display}); }

  struct TShownMessage {
    std::u16string Text;
    std::u16string DisplayBehind;  // what the display showed while it was up
  };
  std::u16string Display;
  std::vector<TShownMessage> Messages;
  int Writes = 0;
};

// A started calculator with a comma as decimal separator.
struct TCalculatorFixture {
  explicit TCalculatorFixture(char16_t Separator = u',') : Calculator(Host, {Separator}) {
    Calculator.FormCreate();
  }
  // Presses the keys one click at a time, as the window does.
  const std::u16string& Click(std::u16string_view Keys) {
    for (char16_t Key : Keys) Calculator.ButtonClick(std::u16string_view(&Key, 1));
    return Host.Display;
  }
  TTestHost Host;
  TCalculator Calculator;
};
