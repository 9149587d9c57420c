// SPDX-License-Identifier: MIT
// Output on Windows. A console shows text in its own code page (often 866 or
// 437), which knows nothing of UTF-8 bytes: text for a console is given to it
// as UTF-16 characters, whatever its code page. Files and pipes get UTF-8,
// with Windows' CR LF line ends (the C library's text mode).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ConsoleOutput.h"

namespace {

std::FILE* File(TStream Stream) { return Stream == TStream::Output ? stdout : stderr; }

// Whether a console refused some of what was written to it, for each stream.
bool ConsoleFailed[2] = {false, false};

// The console behind Stream, or nullptr when it goes to a file or a pipe.
HANDLE Console(TStream Stream) {
  const HANDLE Handle = GetStdHandle(Stream == TStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD Mode = 0;
  if (Handle == INVALID_HANDLE_VALUE || Handle == nullptr || !GetConsoleMode(Handle, &Mode)) return nullptr;
  return Handle;
}

}  // namespace

void Write(TStream Stream, std::string_view Utf8) {
  const HANDLE Target = Console(Stream);
  if (Target == nullptr) {
    std::fwrite(Utf8.data(), 1, Utf8.size(), File(Stream));
    return;
  }
  if (Utf8.empty()) return;
  const int Size = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), nullptr, 0);
  std::wstring Text(static_cast<size_t>(Size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), static_cast<int>(Utf8.size()), Text.data(), Size);
  // What was written through the C library so far comes first.
  std::fflush(File(Stream));
  for (size_t Done = 0; Done < Text.size();) {
    DWORD Written = 0;
    const DWORD Chunk = static_cast<DWORD>(std::min<size_t>(Text.size() - Done, 8192));
    if (!WriteConsoleW(Target, Text.data() + Done, Chunk, &Written, nullptr) || Written == 0) {
      ConsoleFailed[static_cast<int>(Stream)] = true;
      return;
    }
    Done += Written;
  }
}

bool Flush(TStream Stream) {
  std::FILE* const Target = File(Stream);
  return std::fflush(Target) == 0 && !std::ferror(Target) && !ConsoleFailed[static_cast<int>(Stream)];
}

const char* const kPlatformHelp =
    "The decimal separator is the one of Windows' regional settings\n"
    "(Settings > Time & language > Region).\n"
    "In a console window the texts show in any code page; written to a file or\n"
    "a pipe, they are UTF-8 with CR LF line ends.\n";
