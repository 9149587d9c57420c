// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A test's name from the text it types or pastes: a row of a table named by
// what it holds, in the letters, digits and underscores a test name allows,
// so that a tab, a line end or a sign never lands raw in ctest's lines.
// Spaces become underscores; everything else but letters and digits a word.
inline std::string TextName(std::u16string_view Text) {
  if (Text.empty()) return "Empty";
  std::string Name;
  for (char16_t C : Text) {
    if ((C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z')) {
      Name += char(C);
      continue;
    }
    switch (C) {
      case u' ':
        Name += '_';
        break;
      case u'\t':
        Name += "Tab";
        break;
      case u'\n':
        Name += "Lf";
        break;
      case u'\r':
        Name += "Cr";
        break;
      case u'+':
        Name += "Plus";
        break;
      case u'-':
        Name += "Minus";
        break;
      case u'*':
        Name += "Times";
        break;
      case u'/':
        Name += "By";
        break;
      case u'=':
        Name += "Eq";
        break;
      case u'<':
        Name += "Back";
        break;
      case u',':
        Name += "Comma";
        break;
      case u'.':
        Name += "Point";
        break;
      case u'\u00D7':
        Name += "TimesSign";
        break;
      case u'\u00F7':
        Name += "DivisionSign";
        break;
      case u'\u2212':
        Name += "MinusSign";
        break;
      default: {
        char Code[8];
        std::snprintf(Code, sizeof Code, "U%04X", unsigned(C));
        Name += Code;
      }
    }
  }
  return Name;
}
