// SPDX-License-Identifier: MIT
// What the kept journal costs the start: its newest 1,000 lines read from
// a real file (in the page cache, as at any start but the first after a
// boot) and parsed, by the window's own storage; and the parse alone. The
// start waits for this before the first paint, so it must stay well under
// a millisecond.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "JournalStore.h"
#include "journal_file.h"

namespace {

std::string FullJournal(std::size_t Lines) {
  std::vector<JournalFile::TKeptLine> Kept;
  for (std::size_t i = 0; i < Lines; ++i)
    Kept.push_back({JournalFile::TimeText(1'800'000'000'000 + std::int64_t(i) * 1000),
                    {.Operand1 = u"123456,789",
                     .Operator = u'*',
                     .Operand2 = u"0,333333333333333",
                     .Result = u"41152,2629999999"}});
  return JournalFile::FileText(Kept);
}

void BM_ParseFullJournal(benchmark::State& State) {
  const std::string Text = FullJournal(std::size_t(State.range(0)));
  for (auto _ : State) benchmark::DoNotOptimize(JournalFile::Parse(Text, true));
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(Text.size()));
}
BENCHMARK(BM_ParseFullJournal)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The start's read: the file opened, its tail read, parsed, the entries
// made.
void BM_LoadFullJournal(benchmark::State& State) {
  QTemporaryDir Dir;
  QDir().mkpath(Dir.path() + QStringLiteral("/kalkulyator"));
  QFile File(Dir.path() + QStringLiteral("/kalkulyator/journal.txt"));
  const std::string Text = FullJournal(std::size_t(State.range(0)));
  if (!File.open(QIODevice::WriteOnly) ||
      File.write(Text.data(), qint64(Text.size())) != qint64(Text.size())) {
    State.SkipWithError("cannot write the journal");
    return;
  }
  File.close();
  for (auto _ : State) {
    TJournalStore Store(Dir.path() + QStringLiteral("/kalkulyator"));
    const std::vector<TJournalEntry> Kept = Store.Load();
    if (Kept.size() != std::min<std::size_t>(std::size_t(State.range(0)), TJournal::Capacity))
      State.SkipWithError("the journal did not read");
    benchmark::DoNotOptimize(Kept.data());
  }
}
BENCHMARK(BM_LoadFullJournal)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
