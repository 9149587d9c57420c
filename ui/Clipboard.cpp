// SPDX-License-Identifier: MIT
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

// Passes text straight between callers and Qt's application-wide clipboard, keeping no copy, so a
// QGuiApplication must exist before any call.
void TClipboard::CopyDisplay(const QLineEdit* Display) {
  QGuiApplication::clipboard()->setText(Display->hasSelectedText() ? Display->selectedText()
                                                                   : Display->text());
}

void TClipboard::Copy(const std::u16string& Text) {
  QGuiApplication::clipboard()->setText(QString::fromStdU16String(Text));
}

// Gives an empty string when the clipboard holds no text, such as only an image.
std::u16string TClipboard::Text() { return QGuiApplication::clipboard()->text().toStdU16String(); }
