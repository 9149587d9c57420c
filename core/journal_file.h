// SPDX-License-Identifier: MIT
// The kept journal's file, as text: what is written and how it is read back.
// No file is opened here; the window's storage reads and writes the bytes.
//
// The file is UTF-8, a header line and then one line a calculation, each
// with the moment it was shown (UTC, to the millisecond):
//
//   kalkulyator journal 1
//   2027-01-05T02:30:00.123Z 2 + 3 = 5
//
// Lines are only ever appended whole, so the one damage a crash can leave is
// a last line without its end: it is dropped. Any other line that does not
// read is skipped and counted, so that the storage can keep it aside rather
// than drop it with the next rewrite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "journal.h"

namespace JournalFile {

inline constexpr int Version = 1;
inline constexpr std::string_view HeaderStart = "kalkulyator journal ";
// The longest line written is far shorter (three numbers of at most 25
// characters); a longer one is not this program's.
inline constexpr std::size_t MaxLineBytes = 256;

struct TKeptLine {
  std::string Time;  // "2027-01-05T02:30:00.123Z": sorts as the moments do
  TJournalEntry Entry;
};

// Milliseconds since 1970-01-01 UTC as a line's time.
std::string TimeText(std::int64_t MillisecondsSinceEpoch);
// The header line, "\n" included.
std::string HeaderLine();
// One line, "\n" included.
std::string LineText(const TKeptLine& Line);
// A whole file: the header, then the lines in their order.
std::string FileText(const std::vector<TKeptLine>& Lines);

struct TParsed {
  // The newest good lines, at most TJournal::Capacity, oldest first, in the
  // order of their times (lines of the same time in the file's order).
  std::vector<TKeptLine> Lines;
  std::size_t BadLines = 0;  // lines among those read that are not ours
  bool TornLast = false;     // a last line without its end, dropped
  bool NewerFormat = false;  // a header of a later version: nothing is read
  // Every line that the newest Capacity good lines leave was read: nothing
  // older was skipped unread.
  bool ReadToStart = false;

  // Nothing in what was read is lost by writing Lines anew: every line read
  // was good, and what was not read is older than the newest Capacity.
  bool Clean() const {
    return !NewerFormat && BadLines == 0 && (ReadToStart || Lines.size() == TJournal::Capacity);
  }
};

// Reads a file's text. FromStart: Text is the whole file; otherwise it is a
// tail, whose first (partial) line is passed over, and Head the file's first
// bytes, for its header. Lines are read from the newest back and reading
// stops at Capacity good ones, so the time it takes is bounded by Capacity
// however large the text.
TParsed Parse(std::string_view Text, bool FromStart, std::string_view Head = {});

// Lines from any number of files or sessions as one journal: in the order
// of their times, the newest Capacity kept.
std::vector<TKeptLine> Merge(std::vector<TKeptLine> Lines);

std::string ToUtf8(std::u16string_view Text);
// False for bytes that are not UTF-8.
bool FromUtf8(std::string_view Bytes, std::u16string& Text);

}  // namespace JournalFile
