// SPDX-License-Identifier: MIT
// The keypad: its sixteen captions, and what a caption means.
#pragma once

#include <array>
#include <string_view>

// Captions in grid order, row by row: 7 8 9 /, 4 5 6 *, 1 2 3 -, 0 C = +.
inline constexpr std::array<std::u16string_view, 16> Buttons = {
    u"7", u"8", u"9", u"/", u"4", u"5", u"6", u"*", u"1", u"2", u"3", u"-", u"0", u"C", u"=", u"+",
};

inline constexpr int ButtonColumns = 4;

constexpr bool IsDigitKey(char16_t C) { return C >= u'0' && C <= u'9'; }

constexpr bool IsOperatorKey(char16_t C) { return C == u'*' || C == u'+' || C == u'-' || C == u'/'; }

// True for the one character of any keypad caption.
constexpr bool IsKeyCaption(char16_t C) {
  for (std::u16string_view Caption : Buttons)
    if (Caption.front() == C) return true;
  return false;
}
