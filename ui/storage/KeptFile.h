// SPDX-License-Identifier: MIT
// The few file operations the kept journal needs, one implementation for
// each system: reading a file's tail, appending whole lines, rewriting a
// file atomically, and a lock that the program's other windows respect.
// They never follow a symlink at the file's place nor read anything but a
// plain file, so a file put there by someone else cannot make them hang.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace KeptFile {

enum class TProblem {
  None,
  Missing,   // no such file: nothing kept yet
  NotAFile,  // a folder, a symlink, a device, a pipe at the file's place
  NoRoom,    // the disk or the user's quota is full
  NoAccess,  // read-only, or no permission
  Other,
};

struct TResult {
  TProblem Problem = TProblem::None;
  QString Error;  // the system's own words, for the log
  explicit operator bool() const { return Problem == TProblem::None; }
};

// The folder and those above it made where missing, the last readable by
// its owner only.
TResult MakeFolder(const QString& Folder);

struct TRead {
  TResult Result;
  std::string Head;  // the file's first bytes, for its header
  std::string Text;  // the whole file, or its last Budget bytes
  bool FromStart = false;
};
TRead ReadTail(const QString& Path, std::size_t Budget);

// Appends Lines (whole lines) with one write; a new file gets Header first,
// and a file whose last line has no end gets one first, so that the torn
// line stays a line of its own. A write cut short is taken back. Size: the
// file's size afterwards.
TResult Append(const QString& Path, std::string_view Header, std::string_view Lines, std::int64_t& Size);
// What was written reaches the disk.
void Sync(const QString& Path);
// Path replaced by a file of Text, written beside it first: a reader sees
// the old file or the new one, never a part.
TResult Rewrite(const QString& Path, std::string_view Text);
TResult Rename(const QString& From, const QString& To);
// Removed; a file that is not there is no problem.
TResult Remove(const QString& Path);
bool Exists(const QString& Path);

// Held while it lives, by this window alone among the program's windows;
// gives up after a moment rather than wait on a program that stopped.
class TLock {
 public:
  explicit TLock(const QString& Folder);
  ~TLock();
  TLock(const TLock&) = delete;
  TLock& operator=(const TLock&) = delete;
  const TResult& Result() const { return FResult; }

 private:
  TResult FResult;
  void* FHandle = nullptr;
};

}  // namespace KeptFile
