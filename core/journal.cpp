// SPDX-License-Identifier: MIT
#include "journal.h"

#include <utility>

std::u16string TJournalEntry::Text() const {
  std::u16string Out;
  Out.reserve(Operand1.size() + Operand2.size() + Result.size() + 6);
  Out.append(Operand1).append(u" ").append(1, Operator).append(u" ");
  Out.append(Operand2).append(u" = ").append(Result);
  return Out;
}

void TJournal::Add(TJournalEntry Entry) {
  if (FEntries.size() == Capacity) FEntries.pop_front();
  FEntries.push_back(std::move(Entry));
}

void TJournal::Clear() { FEntries.clear(); }

void TJournal::AddOlder(const std::vector<TJournalEntry>& Older) {
  for (auto Entry = Older.rbegin(); Entry != Older.rend() && FEntries.size() < Capacity; ++Entry)
    FEntries.push_front(*Entry);
}

std::u16string TJournal::Text(std::u16string_view LineEnding) const {
  std::u16string Out;
  for (const TJournalEntry& Entry : FEntries) Out.append(Entry.Text()).append(LineEnding);
  return Out;
}
