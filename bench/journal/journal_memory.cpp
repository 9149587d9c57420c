// SPDX-License-Identifier: MIT
// The calculator's peak memory after a run of "=" presses: 1 + 1, then "="
// COUNT times, each a line of the journal, clicked one at a time as the
// window clicks them. Prints the process's peak resident memory (VmHWM).
// Usage: journal-memory COUNT

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "calculator.h"

namespace {

class TBenchHost final : public TCalculatorHost {
 public:
  std::u16string DisplayText() const override { return FDisplay; }
  void SetDisplayText(const std::u16string& Text) override { FDisplay = Text; }
  void ShowMessage(const std::u16string&) override {}

 private:
  std::u16string FDisplay;
};

long PeakResidentKiB() {
  std::ifstream Status("/proc/self/status");
  for (std::string Line; std::getline(Status, Line);)
    if (Line.rfind("VmHWM:", 0) == 0) return std::strtol(Line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: journal-memory COUNT\n";
    return 2;
  }
  const long Count = std::strtol(argv[1], nullptr, 10);
  TBenchHost Host;
  TCalculator Calculator(Host, {u','});
  Calculator.FormCreate();
  for (char16_t Key : std::u16string_view(u"1+1")) Calculator.ButtonClick(std::u16string_view(&Key, 1));
  for (long i = 0; i < Count; ++i) Calculator.ButtonClick(u"=");
  const long Peak = PeakResidentKiB();
  if (Peak < 0) {
    std::cerr << "journal-memory: no VmHWM in /proc/self/status\n";
    return 1;
  }
  std::printf("%ld %zu %ld\n", Count, Calculator.Journal().Count(), Peak);
  return 0;
}
