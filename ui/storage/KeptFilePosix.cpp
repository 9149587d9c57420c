// SPDX-License-Identifier: MIT
// The kept journal's file operations on Linux: plain system calls, for the
// guarantees Qt's files do not give (O_APPEND of one whole write, O_NOFOLLOW,
// fsync, a lock the kernel lets go of when a program is killed).
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstring>
#include <thread>

#include "KeptFile.h"

namespace KeptFile {

namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr int kLockWaitMs = 200;

TResult Fail(int Error, const QString& Path) {
  TResult Out;
  switch (Error) {
    case ENOENT:
      Out.Problem = TProblem::Missing;
      break;
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case EWOULDBLOCK:
      Out.Problem = TProblem::NotAFile;
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      Out.Problem = TProblem::NoRoom;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      Out.Problem = TProblem::NoAccess;
      break;
    default:
      Out.Problem = TProblem::Other;
  }
  Out.Error = Path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(Error));
  return Out;
}

QByteArray Name(const QString& Path) { return QFile::encodeName(Path); }

// Opened without following a symlink and, for a pipe or a device, without
// waiting; then only a plain file is taken.
int OpenFile(const QString& Path, int Flags, TResult& Result) {
  const int Fd = ::open(Name(Path).constData(), Flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerOnly);
  if (Fd < 0) {
    Result = Fail(errno, Path);
    return -1;
  }
  struct stat Status;
  if (::fstat(Fd, &Status) != 0 || !S_ISREG(Status.st_mode)) {
    ::close(Fd);
    Result = Fail(EISDIR, Path);
    Result.Problem = TProblem::NotAFile;
    Result.Error = Path + QStringLiteral(": not a plain file");
    return -1;
  }
  return Fd;
}

bool ReadAt(int Fd, std::string& Out, std::size_t Size, off_t Offset) {
  Out.resize(Size);
  std::size_t Done = 0;
  while (Done < Size) {
    const ssize_t Got = ::pread(Fd, Out.data() + Done, Size - Done, Offset + off_t(Done));
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) return false;
    if (Got == 0) break;  // shorter now than it was
    Done += std::size_t(Got);
  }
  Out.resize(Done);
  return true;
}

bool WriteAll(int Fd, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Put = ::write(Fd, Bytes.data(), Bytes.size());
    if (Put < 0 && errno == EINTR) continue;
    if (Put <= 0) {
      if (Put == 0) errno = ENOSPC;
      return false;
    }
    Bytes.remove_prefix(std::size_t(Put));
  }
  return true;
}

QString Folder(const QString& Path) { return Path.left(Path.lastIndexOf(u'/')); }

void SyncFolder(const QString& Path) {
  const int Fd = ::open(Name(Folder(Path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  ::fsync(Fd);
  ::close(Fd);
}

}  // namespace

TResult MakeFolder(const QString& Folder) {
  const QByteArray Path = Name(Folder);
  const QByteArray Home = Name(QDir::homePath());
  struct stat Status;
  for (qsizetype Slash = 1; Slash <= Path.size(); ++Slash) {
    if (Slash < Path.size() && Path[Slash] != '/') continue;
    const QByteArray Part = Path.left(Slash);
    if (::stat(Part.constData(), &Status) == 0) continue;
    // A home that is missing is not made here: the journal waits in memory.
    if (Part == Home) return Fail(ENOENT, QFile::decodeName(Part));
    // Folders above ours, made where missing, are the user's alone, as XDG
    // asks.
    if (::mkdir(Part.constData(), 0700) != 0 && errno != EEXIST) return Fail(errno, QFile::decodeName(Part));
  }
  if (::stat(Path.constData(), &Status) != 0) return Fail(errno, Folder);
  if (!S_ISDIR(Status.st_mode)) return Fail(ENOTDIR, Folder);  // said as no other problem is
  if ((Status.st_mode & 077) != 0 && Status.st_uid == ::geteuid()) ::chmod(Path.constData(), 0700);
  return {};
}

TRead ReadTail(const QString& Path, std::size_t Budget) {
  TRead Out;
  const int Fd = OpenFile(Path, O_RDONLY, Out.Result);
  if (Fd < 0) return Out;
  struct stat Status;
  ::fstat(Fd, &Status);
  const std::size_t Size = std::size_t(Status.st_size);
  bool Read = true;
  if (Size <= Budget) {
    Out.FromStart = true;
    Read = ReadAt(Fd, Out.Text, Size, 0);
  } else {
    Read = ReadAt(Fd, Out.Head, 64, 0) && ReadAt(Fd, Out.Text, Budget, off_t(Size - Budget));
  }
  if (!Read) Out.Result = Fail(errno, Path);
  ::close(Fd);
  return Out;
}

TResult Append(const QString& Path, std::string_view Header, std::string_view Lines, std::int64_t& Size) {
  TResult Result;
  const int Fd = OpenFile(Path, O_WRONLY | O_APPEND | O_CREAT, Result);
  if (Fd < 0) return Result;
  struct stat Status;
  ::fstat(Fd, &Status);
  // Readable by its owner alone, whatever made it.
  if ((Status.st_mode & 077) != 0) ::fchmod(Fd, kOwnerOnly);
  std::string Bytes;
  if (Status.st_size == 0) {
    Bytes.assign(Header);
  } else {
    std::string Last;
    if (ReadAt(Fd, Last, 1, Status.st_size - 1) && Last != "\n") Bytes = "\n";
  }
  Bytes.append(Lines);
  if (!WriteAll(Fd, Bytes)) {
    const int Error = errno;
    // No part of a line is left: the file ends where it ended.
    if (::ftruncate(Fd, Status.st_size) != 0) {
      // Left torn, it is a line of its own after the next write's end.
    }
    ::close(Fd);
    return Fail(Error, Path);
  }
  Size = Status.st_size + std::int64_t(Bytes.size());
  ::close(Fd);
  return {};
}

void Sync(const QString& Path) {
  TResult Ignored;
  const int Fd = OpenFile(Path, O_RDONLY, Ignored);
  if (Fd < 0) return;
  ::fsync(Fd);
  ::close(Fd);
}

TResult Rewrite(const QString& Path, std::string_view Text) {
  const QString Beside = Path + QStringLiteral(".new");
  ::unlink(Name(Beside).constData());  // left by a program that was stopped
  TResult Result;
  const int Fd = OpenFile(Beside, O_WRONLY | O_CREAT | O_EXCL, Result);
  if (Fd < 0) return Result;
  if (!WriteAll(Fd, Text) || ::fsync(Fd) != 0) {
    Result = Fail(errno, Path);
    ::close(Fd);
    ::unlink(Name(Beside).constData());
    return Result;
  }
  ::close(Fd);
  if (::rename(Name(Beside).constData(), Name(Path).constData()) != 0) {
    Result = Fail(errno, Path);
    ::unlink(Name(Beside).constData());
    return Result;
  }
  SyncFolder(Path);
  return {};
}

TResult Rename(const QString& From, const QString& To) {
  if (::rename(Name(From).constData(), Name(To).constData()) != 0) return Fail(errno, From);
  SyncFolder(To);
  return {};
}

TResult Remove(const QString& Path) {
  if (::unlink(Name(Path).constData()) != 0 && errno != ENOENT) return Fail(errno, Path);
  return {};
}

bool Exists(const QString& Path) {
  struct stat Status;
  return ::lstat(Name(Path).constData(), &Status) == 0;
}

// The folder itself is locked: there is no lock file to leave behind, and
// the kernel lets go of the lock when a program ends, however it ends.
TLock::TLock(const QString& Folder) {
  const int Fd = ::open(Name(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) {
    FResult = Fail(errno, Folder);
    return;
  }
  const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  while (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > GiveUp) {
      FResult = Fail(errno, Folder);
      FResult.Problem = TProblem::Other;
      ::close(Fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FHandle = reinterpret_cast<void*>(std::intptr_t(Fd) + 1);
}

TLock::~TLock() {
  if (FHandle) ::close(int(reinterpret_cast<std::intptr_t>(FHandle) - 1));  // lets go of the lock
}

}  // namespace KeptFile
