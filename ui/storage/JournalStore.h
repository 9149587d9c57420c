// SPDX-License-Identifier: MIT
// The journal kept across runs: read once at start, each new line appended
// to its file the moment it is made (before its result is shown), the file
// made anew only atomically and under a lock that the program's other
// windows take too, so that two windows both keep their lines. When the
// file cannot be written the lines wait in memory and are written once it
// can; a file that cannot be read is left as it is, or kept aside under a
// name that says so, never dropped.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

#include "KeptFile.h"
#include "journal_file.h"

class TJournalStore : public QObject {
  Q_OBJECT

 public:
  // Folder: where the journal lives, DefaultFolder() for the user's.
  explicit TJournalStore(QString Folder, QObject* Parent = nullptr);
  ~TJournalStore() override;

  // $XDG_STATE_HOME/kalkulyator (~/.local/state/kalkulyator) on Linux, the
  // local application data folder on Windows.
  static QString DefaultFolder();
  QString FilePath() const;

  // The kept lines, oldest first; read once, at start.
  std::vector<TJournalEntry> Load();
  // A line the journal has just been given.
  void Append(const TJournalEntry& Entry);
  // The journal emptied: the file goes.
  void Clear();
  bool IsKeeping() const { return FKeeping; }
  // Off: nothing written, the file removed, and the choice kept. On again:
  // Session, this run's journal, is written.
  void SetKeeping(bool Keeping, const TJournal& Session);

  // Why the journal is not being kept on disk, in the user's words; empty
  // while it is.
  QString Trouble() const { return FTrouble; }

 signals:
  void TroubleChanged();
  // Another window turned keeping off.
  void KeepingChanged();

 private:
  QString OffMarkPath() const;
  // Writes the lines waiting; false when they still wait.
  bool Flush();
  bool FlushLocked();
  // Under the lock: the file read again and written anew with its newest
  // lines, what could not be read first kept aside.
  void Rewrite();
  void RewriteLocked();
  void Failed(const KeptFile::TResult& Result);
  void Succeeded();
  void SyncSoon();

  QString FFolder;
  bool FKeeping = true;
  // The file is not ours to write (a folder, a symlink, a newer format):
  // the journal stays in memory for this run.
  bool FLeftAlone = false;
  std::vector<JournalFile::TKeptLine> FWaiting;
  QString FTrouble;
  bool FToldLog = false;
  QTimer FSyncTimer;
  QTimer FRetryTimer;
  QElapsedTimer FSinceSync;
};
