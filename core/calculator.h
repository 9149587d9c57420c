// SPDX-License-Identifier: MIT
// The calculator engine: the state of one calculation and the meaning of
// each key. It needs of its host only the display text and a message box, so
// the window, the command-line tool and the tests all drive the same engine.
#pragma once

#include <string>
#include <string_view>

#include "journal.h"
#include "number_text.h"

class TCalculatorHost {
 public:
  virtual ~TCalculatorHost() = default;
  virtual std::u16string DisplayText() const = 0;
  virtual void SetDisplayText(const std::u16string& Text) = 0;
  virtual void ShowMessage(const std::u16string& Msg) = 0;
  // A line has just been added to the journal; its result is shown next.
  virtual void JournalLineAdded(const TJournalEntry&) {}
};

inline constexpr std::u16string_view DivisionByZeroMessage = u"Деление на ноль!";

// What a key, a paste, a recall or Backspace did, for the host to tell the
// user: the engine has already written the display and shown any message.
struct TKeyEffect {
  // It meant nothing here and changed nothing: a paste that is neither a
  // number nor keys, a recall with nothing to recall, an unknown caption.
  bool Refused = false;
  // An "=" (or one of a paste's) refused for a division by zero: its
  // message has been shown.
  bool DivisionByZero = false;
  bool DisplayWritten = false;
  // The display's text is another than before (a text written again
  // unchanged is no change).
  bool DisplayChanged = false;
  // The display's text afterwards, written or kept.
  std::u16string Display = {};
  // Backspace: the digit taken back; empty when the only digit gave way to
  // "0".
  std::u16string TakenBack = {};

  // True unless refused.
  explicit operator bool() const { return !Refused; }
};

class TCalculator {
 public:
  TCalculator(TCalculatorHost& Host, TFormatSettings FormatSettings);

  // The start of the window's life: "0" on the display, a new entry due.
  void FormCreate();

  // One keypad key, identified by its caption. Unknown captions do nothing
  // and are refused.
  TKeyEffect ButtonClick(std::u16string_view BtnText);

  // The "=" key.
  void PerformCalculation();

  // Presses one key for each character of Keys, in order, as ButtonClick
  // would, but reads and writes the display only once (and before each
  // message), so a long run of keys costs time linear in its length.
  TKeyEffect PressKeys(std::u16string_view Keys);

  // The Backspace key: takes back the last digit of a number being typed; the
  // only digit gone leaves "0". After an operator, a result or C there is
  // nothing being typed and it does nothing (nor is it refused).
  TKeyEffect Backspace();

  // A pasted text. One number as the display writes it ("-2", "0,25",
  // "1,5E20", "INF", a whole number of any length), white space around it
  // allowed, becomes the shown value as a result would: the next digit starts
  // a new number. Any other text of key characters, white space between,
  // presses those keys; the signs x, / and - as typographers write them count
  // as the keys. Anything else changes nothing and is refused.
  TKeyEffect Paste(std::u16string_view Text);

  // Every "=" that shows a result adds a line to the journal.
  const TJournal& Journal() const { return FJournal; }
  void ClearJournal();
  // Lines kept from earlier runs, oldest first, taken in before this run's.
  void RestoreJournal(const std::vector<TJournalEntry>& Kept);

  // Takes the result of journal line Index (0 the oldest) into the display
  // as a pasted number is taken: a pending operator stays pending, and the
  // next digit starts a new number. Refused, and nothing changed, for a line
  // the journal does not have.
  TKeyEffect RecallResult(std::size_t Index);
  // Step back and forth through the journal's results (the Up and Down
  // keys), each taken as RecallResult takes it. Stepping forward past the
  // newest gives back what was shown before the first step back. Refused
  // when there is nothing further in that direction; nothing then changes.
  // Any other key, a paste or a recall by line ends the stepping.
  TKeyEffect RecallOlder();
  TKeyEffect RecallNewer();

  double Operand1() const { return FOperand1; }
  char16_t Operator() const { return FOperator; }
  bool IsNewEntry() const { return FIsNewEntry; }
  const TFormatSettings& FormatSettings() const { return FFormatSettings; }

 private:
  // What a key did to the working copy of the display text: written, or a
  // division by zero due (nothing changed); refused for an unknown caption.
  TKeyEffect ApplyKey(std::u16string_view BtnText, std::u16string& Display);
  TKeyEffect Calculate(std::u16string& Display);
  // Writes Text to the display; the effect says whether it changed.
  TKeyEffect Show(const std::u16string& Text);
  // A number shown as a result is shown: the next digit starts anew.
  TKeyEffect ShowNumber(const std::u16string& Text);
  void EndRecalling() { FRecalled = NotRecalling; }

  TCalculatorHost& FHost;
  TFormatSettings FFormatSettings;
  double FOperand1 = 0;
  char16_t FOperator = 0;  // '*', '+', '-', '/', or 0 for none
  bool FIsNewEntry = false;
  TJournal FJournal;
  // While stepping through the journal: the line shown, and what was shown
  // before the first step.
  static constexpr std::size_t NotRecalling = static_cast<std::size_t>(-1);
  std::size_t FRecalled = NotRecalling;
  std::u16string FShownBeforeRecall;
  bool FNewEntryBeforeRecall = false;
};
