// SPDX-License-Identifier: MIT
// kalkulyator-keys: the calculator on the command line. Each character is a
// key caption; the display text is printed at the end, and the division-by-
// zero message each time it would be shown. With --journal, the journal of
// calculations follows the display.

#include <QByteArray>
#include <QString>
#include <iostream>
#include <string>
#include <string_view>

#include "ConsoleOutput.h"
#include "SystemFormatSettings.h"
#include "calculator.h"
#include "keys.h"

namespace {

constexpr int kUsageError = 2;

void PrintLine(const std::u16string& Text) {
  Write(TStream::Output, QString::fromStdU16String(Text).toStdString() + '\n');
}

class TConsoleHost final : public TCalculatorHost {
 public:
  std::u16string DisplayText() const override { return FDisplay; }
  void SetDisplayText(const std::u16string& Text) override { FDisplay = Text; }
  void ShowMessage(const std::u16string& Msg) override { PrintLine(Msg); }

 private:
  std::u16string FDisplay;
};

void PrintUsage() {
  Write(TStream::Output,
        "Usage: kalkulyator-keys [--journal] [KEYS...]\n"
        "Presses calculator keys and prints the display.\n"
        "\n"
        "Each character of KEYS is a key: 0-9 + - * / = C; spaces are ignored.\n"
        "The keys of all arguments are pressed in order from a fresh start; the\n"
        "division-by-zero message is printed each time it is shown, and the\n"
        "display text at the end. Without KEYS, each line of standard input is one\n"
        "calculation from a fresh start.\n");
  Write(TStream::Output, kPlatformHelp);
  Write(TStream::Output,
        "\n"
        "  --journal  after the display, print the journal: one line for each = that\n"
        "             showed a result, oldest first, as \"2 + 3 = 5\" (the last 1000)\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Exit status: 0 on success, 2 on a character that is not a key.\n");
}

// Checks that Text holds only key captions and spaces; the keys are returned
// in Keys. On a bad character, reports it (Where names the argument or line).
bool ReadKeys(const std::string& Text, const std::string& Where, std::u16string& Keys) {
  const QString Decoded = QString::fromLocal8Bit(Text);
  qsizetype Position = 0;  // in characters, counted from 1 below
  for (qsizetype i = 0; i < Decoded.size(); ++i, ++Position) {
    const char16_t C = Decoded[i].unicode();
    if (C == u' ') continue;
    if (IsKeyCaption(C)) {
      Keys.push_back(C);
      continue;
    }
    const qsizetype Length = Decoded[i].isHighSurrogate() && i + 1 < Decoded.size() ? 2 : 1;
    Flush(TStream::Output);
    Write(TStream::Errors, "kalkulyator-keys: " + Where + ", character " + std::to_string(Position + 1) +
                               ": '" + Decoded.mid(i, Length).toStdString() +
                               "' is not a key (keys are 0-9 + - * / = C and spaces are ignored)\n");
    return false;
  }
  return true;
}

void Calculate(std::u16string_view Keys, const TFormatSettings& Settings, bool PrintJournal) {
  TConsoleHost Host;
  TCalculator Calculator(Host, Settings);
  Calculator.FormCreate();
  Calculator.PressKeys(Keys);
  PrintLine(Host.DisplayText());
  if (!PrintJournal) return;
  const TJournal& Journal = Calculator.Journal();
  for (size_t i = 0; i < Journal.Count(); ++i) PrintLine(Journal.Line(i));
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    PrintUsage();
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    Write(TStream::Output, "kalkulyator-keys " KALKULYATOR_VERSION "\n");
    return 0;
  }
  const TFormatSettings Settings = SystemFormatSettings();
  // The one option comes first; anywhere else its "j" is no key.
  const bool PrintJournal = argc > 1 && std::string_view(argv[1]) == "--journal";
  const int FirstKeys = PrintJournal ? 2 : 1;

  if (argc > FirstKeys) {
    std::u16string Keys;
    for (int i = FirstKeys; i < argc; ++i)
      if (!ReadKeys(argv[i], "argument " + std::to_string(i), Keys)) return kUsageError;
    Calculate(Keys, Settings, PrintJournal);
    return 0;
  }

  std::string Line;
  for (long LineNumber = 1; std::getline(std::cin, Line); ++LineNumber) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    std::u16string Keys;
    if (!ReadKeys(Line, "line " + std::to_string(LineNumber), Keys)) return kUsageError;
    Calculate(Keys, Settings, PrintJournal);
  }
  return 0;
}
