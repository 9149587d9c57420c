// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// Where the tool's texts go: standard output or standard error.
enum class TStream { Output, Errors };

// Writes Utf8 (UTF-8) so that the user reads it: into a terminal or console
// as the characters it shows, into a file or pipe as UTF-8 bytes.
void Write(TStream Stream, std::string_view Utf8);

// Writes whatever is still buffered for Stream. False when something written
// to Stream so far has not reached it (a full disk, a closed pipe).
bool Flush(TStream Stream);

// The --help lines that differ from system to system: where the decimal
// separator comes from and what the output is written as.
extern const char* const kPlatformHelp;
