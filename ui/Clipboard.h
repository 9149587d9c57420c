// SPDX-License-Identifier: MIT
// The system clipboard as the calculator uses it: the display copied (or
// what is selected in it), a text to paste, the journal copied.
#pragma once

#include <string>

class QLineEdit;

class TClipboard {
 public:
  static void CopyDisplay(const QLineEdit* Display);
  static void Copy(const std::u16string& Text);
  static std::u16string Text();
};
