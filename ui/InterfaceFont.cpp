// SPDX-License-Identifier: MIT
#include "InterfaceFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPushButton>
#include <QStringList>

#include "DisplayEdit.h"

namespace {

constexpr int kWindowFontPixels = 13;
constexpr int kKeyFontPoints = 18;

// Segoe UI where it exists (Windows); elsewhere a sans face with Cyrillic
// that every desktop has, rather than whatever the system maps the name to.
// Only the first that is installed is named: Qt looks an absent family up
// again for every font it resolves, at start-up and for every key typed.
QStringList FontFamilies() {
  static const QStringList Families = [] {
    const QStringList Preferred = {QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")};
    for (const QString& Family : Preferred)
      if (QFontDatabase::hasFamily(Family)) return QStringList{Family};
    return Preferred;  // neither: whatever the system maps the names to
  }();
  return Families;
}

void SetFont(QWidget* Widget, int Pixels) {
  QFont Font = Widget->font();
  Font.setFamilies(FontFamilies());
  Font.setPixelSize(Pixels);
  Widget->setFont(Font);
}

}  // namespace

void TInterfaceFont::UseForApplication() {
  QFont ApplicationFont = QApplication::font();
  ApplicationFont.setFamilies(FontFamilies());
  QApplication::setFont(ApplicationFont);
}

void TInterfaceFont::UseForWindow(QWidget* Window, QWidget* Display) {
  SetFont(Window, kWindowFontPixels);
  SetFont(Display, TDisplayEdit::LargestFontPixels);
}

void TInterfaceFont::UseForKey(QPushButton* Key) {
  QFont KeyFont = Key->font();
  KeyFont.setPointSize(kKeyFontPoints);
  Key->setFont(KeyFont);
}
