// SPDX-License-Identifier: MIT
// The journal of calculations: one line for each "=" that showed a result.
// Only the last Capacity lines are kept, so its memory stays bounded however
// long the program runs. Keeping it across runs is the window's (its file is
// journal_file.h's); the engine holds the lines in memory.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// One calculation, each number as the display wrote it at the time.
struct TJournalEntry {
  std::u16string Operand1;
  char16_t Operator = 0;  // the operator key's caption: '*', '+', '-' or '/'
  std::u16string Operand2;
  std::u16string Result;

  // "2 + 3 = 5"
  std::u16string Text() const;
};

class TJournal {
 public:
  static constexpr std::size_t Capacity = 1000;

  // Adds a line as the newest; the oldest drops off once Capacity are kept.
  void Add(TJournalEntry Entry);
  void Clear();
  // Lines kept from before, oldest first, taken in as older than every line
  // already here; the oldest drop off beyond Capacity.
  void AddOlder(const std::vector<TJournalEntry>& Older);

  std::size_t Count() const { return FEntries.size(); }
  bool IsEmpty() const { return FEntries.empty(); }
  // Line Index, 0 the oldest, Count() - 1 the newest.
  const TJournalEntry& Entry(std::size_t Index) const { return FEntries.at(Index); }
  std::u16string Line(std::size_t Index) const { return Entry(Index).Text(); }
  // Every line, oldest first, each ended by LineEnding.
  std::u16string Text(std::u16string_view LineEnding) const;

 private:
  std::deque<TJournalEntry> FEntries;
};
