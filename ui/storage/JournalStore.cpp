// SPDX-License-Identifier: MIT
#include "JournalStore.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#include "KeptFile.h"

using namespace JournalFile;

namespace {

constexpr char kFileName[] = "journal.txt";
constexpr char kOffMarkName[] = "journal.off";
// What is read of a file: its newest Capacity lines need far less; a
// bigger file's older part is beyond the cap.
constexpr std::size_t kReadBudget = 4 << 20;
// A file grown past this (other windows' lines, or a long run) is written
// anew with its newest Capacity lines, about a third of it.
constexpr std::int64_t kRewriteAtBytes = 192 * 1024;
// A power cut loses at most this much of what was written.
constexpr int kSyncEveryMs = 1000;
constexpr int kRetryEveryMs = 5000;

QString TroubleText(KeptFile::TProblem Problem) {
  switch (Problem) {
    case KeptFile::TProblem::NoRoom:
      return QStringLiteral("Журнал не сохраняется: диск заполнен");
    case KeptFile::TProblem::NoAccess:
      return QStringLiteral("Журнал не сохраняется: нет доступа");
    case KeptFile::TProblem::NotAFile:
      return QStringLiteral("Журнал не сохраняется: файл не читается");
    default:
      return QStringLiteral("Журнал не сохраняется");
  }
}

std::string Now() { return TimeText(QDateTime::currentMSecsSinceEpoch()); }

}  // namespace

TJournalStore::TJournalStore(QString Folder, QObject* Parent) : QObject(Parent), FFolder(std::move(Folder)) {
  FSyncTimer.setSingleShot(true);
  connect(&FSyncTimer, &QTimer::timeout, this, [this] {
    KeptFile::Sync(FilePath());
    FSinceSync.start();
  });
  FRetryTimer.setInterval(kRetryEveryMs);
  connect(&FRetryTimer, &QTimer::timeout, this, [this] {
    if (Flush()) FRetryTimer.stop();
  });
}

TJournalStore::~TJournalStore() {
  if (FSyncTimer.isActive()) KeptFile::Sync(FilePath());
}

QString TJournalStore::DefaultFolder() {
#ifdef Q_OS_WIN
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/kalkulyator");
#else
  // XDG's state folder, which Qt 6.4 does not know.
  QString State = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(State)) State = QDir::homePath() + QStringLiteral("/.local/state");
  return State + QStringLiteral("/kalkulyator");
#endif
}

QString TJournalStore::FilePath() const { return FFolder + u'/' + QLatin1String(kFileName); }
QString TJournalStore::OffMarkPath() const { return FFolder + u'/' + QLatin1String(kOffMarkName); }

std::vector<TJournalEntry> TJournalStore::Load() {
  if (KeptFile::Exists(OffMarkPath())) {
    FKeeping = false;
    return {};
  }
  const KeptFile::TRead Read = KeptFile::ReadTail(FilePath(), kReadBudget);
  if (!Read.Result) {
    if (Read.Result.Problem == KeptFile::TProblem::Missing) return {};
    // Not a file we may read: left as it is.
    FLeftAlone = Read.Result.Problem == KeptFile::TProblem::NotAFile;
    Failed(Read.Result);
    return {};
  }
  const TParsed Parsed = Parse(Read.Text, Read.FromStart, Read.Head);
  if (Parsed.NewerFormat) {
    FLeftAlone = true;
    Failed({KeptFile::TProblem::Other,
            FilePath() + QStringLiteral(": written by a newer version, left as it is")});
    FTrouble = QStringLiteral("Журнал не сохраняется: файл от новой версии");
    return {};
  }
  // A torn last line is dropped for good, and lines that do not read are
  // kept aside: both by writing the file anew.
  if (!Parsed.Clean() || Parsed.TornLast) Rewrite();
  std::vector<TJournalEntry> Out;
  Out.reserve(Parsed.Lines.size());
  for (const TKeptLine& Line : Parsed.Lines) Out.push_back(Line.Entry);
  return Out;
}

void TJournalStore::Append(const TJournalEntry& Entry) {
  if (!FKeeping) return;
  FWaiting.push_back({Now(), Entry});
  if (FWaiting.size() > TJournal::Capacity) FWaiting.erase(FWaiting.begin());
  Flush();
}

bool TJournalStore::Flush() {
  if (FLeftAlone || !FKeeping || FWaiting.empty()) return true;
  if (const KeptFile::TResult Made = KeptFile::MakeFolder(FFolder); !Made) {
    Failed(Made);
    return false;
  }
  const KeptFile::TLock Lock(FFolder);
  if (!Lock.Result()) {
    Failed(Lock.Result());
    return false;
  }
  return FlushLocked();
}

bool TJournalStore::FlushLocked() {
  if (KeptFile::Exists(OffMarkPath())) {  // turned off in another window
    FKeeping = false;
    FWaiting.clear();
    emit KeepingChanged();
    return true;
  }
  std::string Lines;
  for (const TKeptLine& Line : FWaiting) Lines += LineText(Line);
  std::int64_t Size = 0;
  if (const KeptFile::TResult Written = KeptFile::Append(FilePath(), HeaderLine(), Lines, Size); !Written) {
    Failed(Written);
    return false;
  }
  FWaiting.clear();
  Succeeded();
  if (Size > kRewriteAtBytes) RewriteLocked();
  SyncSoon();
  return true;
}

void TJournalStore::Rewrite() {
  if (!KeptFile::MakeFolder(FFolder)) return;
  const KeptFile::TLock Lock(FFolder);
  if (Lock.Result()) RewriteLocked();
}

void TJournalStore::RewriteLocked() {
  // Read again: another window may have written since.
  const KeptFile::TRead Read = KeptFile::ReadTail(FilePath(), kReadBudget);
  if (!Read.Result) return;
  const TParsed Parsed = Parse(Read.Text, Read.FromStart, Read.Head);
  if (Parsed.NewerFormat) return;
  if (!Parsed.Clean()) {
    const QString Aside = FFolder + QStringLiteral("/journal-unreadable-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz")) +
                          QStringLiteral(".txt");
    if (const KeptFile::TResult Moved = KeptFile::Rename(FilePath(), Aside); !Moved) {
      Failed(Moved);
      return;  // the lines that read are still appended to it
    }
    std::fprintf(stderr, "kalkulyator: %s had %zu lines that do not read; it is kept as %s\n",
                 qPrintable(QDir::toNativeSeparators(FilePath())), Parsed.BadLines,
                 qPrintable(QDir::toNativeSeparators(Aside)));
  }
  if (const KeptFile::TResult Written = KeptFile::Rewrite(FilePath(), FileText(Parsed.Lines)); !Written)
    Failed(Written);
}

void TJournalStore::Clear() {
  FWaiting.clear();
  if (FLeftAlone || !FKeeping) return;
  if (!KeptFile::MakeFolder(FFolder)) return;
  const KeptFile::TLock Lock(FFolder);
  // Removing a file needs no room on the disk.
  if (const KeptFile::TResult Removed = KeptFile::Remove(FilePath()); !Removed) Failed(Removed);
}

void TJournalStore::SetKeeping(bool Keeping, const TJournal& Session) {
  if (Keeping == FKeeping) return;
  FKeeping = Keeping;
  FWaiting.clear();
  if (const KeptFile::TResult Made = KeptFile::MakeFolder(FFolder); !Made) {
    Failed(Made);
    return;
  }
  const KeptFile::TLock Lock(FFolder);
  if (!Lock.Result()) {
    Failed(Lock.Result());
    return;
  }
  if (!Keeping) {
    FRetryTimer.stop();
    if (!FLeftAlone) KeptFile::Remove(FilePath());
    const KeptFile::TResult Marked =
        KeptFile::Rewrite(OffMarkPath(), "The journal is not kept: turned off in the calculator's menu.\n");
    if (!Marked)
      Failed(Marked);
    else
      Succeeded();
    return;
  }
  KeptFile::Remove(OffMarkPath());
  const std::string Time = Now();
  for (std::size_t i = 0; i < Session.Count(); ++i) FWaiting.push_back({Time, Session.Entry(i)});
  FlushLocked();
}

void TJournalStore::Failed(const KeptFile::TResult& Result) {
  const QString Said = TroubleText(Result.Problem);
  // Said once on the log, and shown in the journal's menu while it lasts.
  if (!FToldLog) {
    std::fprintf(stderr, "kalkulyator: the journal is kept in memory only: %s\n", qPrintable(Result.Error));
    FToldLog = true;
  }
  if (!FLeftAlone && !FRetryTimer.isActive()) FRetryTimer.start();
  if (Said != FTrouble) {
    FTrouble = Said;
    emit TroubleChanged();
  }
}

void TJournalStore::Succeeded() {
  if (FTrouble.isEmpty()) return;
  FTrouble.clear();
  emit TroubleChanged();
}

void TJournalStore::SyncSoon() {
  if (FSyncTimer.isActive()) return;
  if (!FSinceSync.isValid() || FSinceSync.elapsed() >= kSyncEveryMs) {
    KeptFile::Sync(FilePath());
    FSinceSync.start();
    return;
  }
  FSyncTimer.start(int(kSyncEveryMs - FSinceSync.elapsed()));
}
