// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// How the platform's plain text ends a line, so that text copied out pastes
// as lines into the programs there (Notepad among them on Windows).
#ifdef _WIN32
inline constexpr std::u16string_view PlatformLineEnding = u"\r\n";
#else
inline constexpr std::u16string_view PlatformLineEnding = u"\n";
#endif
