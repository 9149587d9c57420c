// SPDX-License-Identifier: MIT
// The kept journal's file operations on Windows, through Qt's files. The
// user's local application data folder is the user's alone by its access
// rights, which the files made in it inherit.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include "KeptFile.h"

namespace KeptFile {

namespace {

// The wait blocks the calling thread: while another window holds the lock, TJournalStore::Append
// can stall about this long, then leaves its lines in FWaiting for the retry timer.
constexpr int kLockWaitMs = 200;

TResult Fail(const QFileDevice& File) {
  TResult Out;
  switch (File.error()) {
    case QFileDevice::ResourceError:
      Out.Problem = TProblem::NoRoom;
      break;
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
      Out.Problem = TProblem::NoAccess;
      break;
    default:
      Out.Problem = TProblem::Other;
  }
  Out.Error = File.fileName() + QStringLiteral(": ") + File.errorString();
  return Out;
}

// An empty result means a plain file. exists() looks through a link, so a link whose target is
// gone would pass for Missing without the isSymLink() test.
TResult NotAPlainFile(const QString& Path) {
  const QFileInfo Info(Path);
  if (!Info.exists() && !Info.isSymLink()) return {TProblem::Missing, Path};
  if (Info.isSymLink() || !Info.isFile())
    return {TProblem::NotAFile, Path + QStringLiteral(": not a plain file")};
  return {};
}

}  // namespace

TResult MakeFolder(const QString& Folder) {
  if (QDir().mkpath(Folder)) return {};
  // mkpath() gives no cause, so each failure is told as NoAccess. A folder that is already there
  // counts as made.
  return {TProblem::NoAccess, Folder + QStringLiteral(": cannot be made")};
}

TRead ReadTail(const QString& Path, std::size_t Budget) {
  TRead Out;
  Out.Result = NotAPlainFile(Path);
  if (!Out.Result) return Out;
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) {
    Out.Result = Fail(File);
    return Out;
  }
  const qint64 Size = File.size();
  if (Size <= qint64(Budget)) {
    Out.FromStart = true;
    Out.Text = File.readAll().toStdString();
  } else {
    // With a Budget of 4 MiB, a 5 MiB file gives its first 64 bytes as Head and the bytes from 1
    // MiB on as Text. Text may then begin in mid-line, which FromStart left false tells the
    // caller.
    Out.Head = File.read(64).toStdString();
    File.seek(Size - qint64(Budget));
    Out.Text = File.read(qint64(Budget)).toStdString();
  }
  return Out;
}

TResult Append(const QString& Path, std::string_view Header, std::string_view Lines, std::int64_t& Size) {
  // Missing is let through because the open below creates the file.
  if (TResult Kind = NotAPlainFile(Path); !Kind && Kind.Problem != TProblem::Missing) return Kind;
  QFile File(Path);
  // Reading is needed too, to look at the last byte.
  if (!File.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return Fail(File);
  const qint64 Before = File.size();
  QByteArray Bytes;
  if (Before == 0) {
    Bytes.append(Header.data(), qsizetype(Header.size()));
  } else {
    File.seek(Before - 1);
    // A 120-byte file with a torn end, given 40 bytes of Lines, gets 41 bytes, and Size becomes
    // 161.
    if (File.read(1) != "\n") Bytes.append('\n');
    File.seek(Before);
  }
  Bytes.append(Lines.data(), qsizetype(Lines.size()));
  if (File.write(Bytes) != Bytes.size() || !File.flush()) {
    // Taken before resize(), which can change the file's error. Cutting back to Before relies on
    // the caller's TLock: without it, another window's newer lines could go too.
    TResult Result = Fail(File);
    File.resize(Before);  // no part of a line is left
    return Result;
  }
  Size = Before + Bytes.size();
  return {};
}

void Sync(const QString&) {
  // Unbuffered writes reach the system at once; Windows writes its cache
  // out by itself.
}

TResult Rewrite(const QString& Path, std::string_view Text) {
  QSaveFile File(Path);
  if (!File.open(QIODevice::WriteOnly)) return Fail(File);
  File.write(Text.data(), qint64(Text.size()));
  // A failed write() above is remembered by QSaveFile and makes commit() fail, leaving the old
  // file in place.
  if (!File.commit()) return Fail(File);
  QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return {};
}

TResult Rename(const QString& From, const QString& To) {
  if (QFile::rename(From, To)) return {};
  return {TProblem::NoAccess, From + QStringLiteral(": cannot be renamed")};
}

TResult Remove(const QString& Path) {
  if (!QFileInfo::exists(Path) || QFile::remove(Path)) return {};
  return {TProblem::NoAccess, Path + QStringLiteral(": cannot be removed")};
}

bool Exists(const QString& Path) { return QFileInfo::exists(Path) || QFileInfo(Path).isSymLink(); }

TLock::TLock(const QString& Folder) {
  // The lock file lies inside Folder, so MakeFolder has to come first.
  auto* Lock = new QLockFile(Folder + QStringLiteral("/journal.lock"));
  if (!Lock->tryLock(kLockWaitMs)) {
    FResult = {TProblem::Other, Folder + QStringLiteral(": the journal is locked")};
    delete Lock;
    return;
  }
  FHandle = Lock;
}

// FHandle is null when the lock was not got, and deleting null does nothing; otherwise QLockFile
// unlocks as it is destroyed.
TLock::~TLock() { delete static_cast<QLockFile*>(FHandle); }

}  // namespace KeptFile
