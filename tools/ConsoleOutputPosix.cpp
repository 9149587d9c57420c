// SPDX-License-Identifier: MIT
// Output where terminals and files both take UTF-8 bytes as they are (the
// locale says how the bytes are read).

#include <cstdio>

#include "ConsoleOutput.h"

namespace {
std::FILE* File(TStream Stream) { return Stream == TStream::Output ? stdout : stderr; }
}  // namespace

void Write(TStream Stream, std::string_view Utf8) { std::fwrite(Utf8.data(), 1, Utf8.size(), File(Stream)); }

void Flush(TStream Stream) { std::fflush(File(Stream)); }

const char* const kPlatformHelp = "The decimal separator is the locale's (LC_ALL, LC_NUMERIC, LANG).\n";
