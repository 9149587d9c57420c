// SPDX-License-Identifier: MIT
// Output where terminals and files both take UTF-8 bytes as they are (the
// locale says how the bytes are read).

#include <cstdio>

#include "ConsoleOutput.h"

namespace {
std::FILE* File(TStream Stream) { return Stream == TStream::Output ? stdout : stderr; }
}  // namespace

void Write(TStream Stream, std::string_view Utf8) { std::fwrite(Utf8.data(), 1, Utf8.size(), File(Stream)); }

bool Flush(TStream Stream) {
  std::FILE* const Target = File(Stream);
  return std::fflush(Target) == 0 && !std::ferror(Target);
}

const char* const kPlatformHelp = "The decimal separator is the locale's (LC_ALL, LC_NUMERIC, LANG).\n";
