// SPDX-License-Identifier: MIT
// kalkulyator-keys: the calculator on the command line. Each character is a
// key caption; the display text is printed at the end, and the division-by-
// zero message each time it would be shown. With --journal, the journal of
// calculations follows the display.

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "ConsoleOutput.h"
#include "SystemFormatSettings.h"
#include "calculator.h"
#include "keys.h"

namespace {

constexpr int kWriteError = 1;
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
        "Usage: kalkulyator-keys [--journal] [--] [KEYS...]\n"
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
        "  --         end of the options: what follows is keys, even \"--5=\"\n"
        "An argument that starts with \"--\" is an option, anywhere before \"--\";\n"
        "any other argument is keys (\"-5=\" gives -5).\n"
        "\n"
        "Exit status: 0 on success, 1 when the output could not be written, 2 on an\n"
        "unknown option or a character that is not a key.\n");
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

// What the command line asks for. An argument that starts with "--" is an
// option, up to "--" alone; any other is keys, as a key text may start with
// "-" ("-5=" gives -5).
struct TCommandLine {
  bool Help = false, Version = false, PrintJournal = false;
  std::vector<int> KeyArguments;  // where the keys are, in order
};

// Reads the options. On an unknown one, reports it and returns false,
// unless --help is asked for: that answers anyway.
bool ReadCommandLine(int argc, char** argv, TCommandLine& Line) {
  std::string Unknown;
  bool Options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view Argument = argv[i];
    if (!Options || !Argument.starts_with("--")) {
      Line.KeyArguments.push_back(i);
    } else if (Argument == "--") {
      Options = false;
    } else if (Argument == "--help") {
      Line.Help = true;
    } else if (Argument == "--version") {
      Line.Version = true;
    } else if (Argument == "--journal") {
      Line.PrintJournal = true;
    } else if (Unknown.empty()) {
      Unknown = Argument;
    }
  }
  if (Unknown.empty() || Line.Help) return true;
  Write(TStream::Errors, "kalkulyator-keys: unknown option '" + Unknown +
                             "'\nTry 'kalkulyator-keys --help' for the options.\n");
  return false;
}

int Run(int argc, char** argv) {
  TCommandLine Line;
  if (!ReadCommandLine(argc, argv, Line)) return kUsageError;
  if (Line.Help) {
    PrintUsage();
    return 0;
  }
  if (Line.Version) {
    Write(TStream::Output, "kalkulyator-keys " KALKULYATOR_VERSION "\n");
    return 0;
  }
  const TFormatSettings Settings = SystemFormatSettings();

  if (!Line.KeyArguments.empty()) {
    std::u16string Keys;
    for (const int i : Line.KeyArguments)
      if (!ReadKeys(argv[i], "argument " + std::to_string(i), Keys)) return kUsageError;
    Calculate(Keys, Settings, Line.PrintJournal);
    return 0;
  }

  std::string Text;
  for (long LineNumber = 1; std::getline(std::cin, Text); ++LineNumber) {
    if (!Text.empty() && Text.back() == '\r') Text.pop_back();
    std::u16string Keys;
    if (!ReadKeys(Text, "line " + std::to_string(LineNumber), Keys)) return kUsageError;
    Calculate(Keys, Settings, Line.PrintJournal);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const int Status = Run(argc, argv);
  // Output that never arrived (a full disk, a closed pipe) is no success.
  errno = 0;
  if (!Flush(TStream::Output)) {
    const int Error = errno;
    Write(TStream::Errors, std::string("kalkulyator-keys: the output could not be written") +
                               (Error != 0 ? std::string(": ") + std::strerror(Error) : std::string()) +
                               "\n");
    return kWriteError;
  }
  return Status;
}
