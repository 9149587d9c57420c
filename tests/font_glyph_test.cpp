// SPDX-License-Identifier: MIT
// The window's fonts draw everything it shows: the gear of the menu (U+2699)
// is a real glyph, not the missing-glyph box, and the window's text comes
// from one proportional face that has Cyrillic. Run against the system's
// fonts, and (by the test's FONTCONFIG_FILE) against a font setup with no
// preferences at all, where a name that no font has matches whatever
// fontconfig finds first.
//
// A plain program (no test framework), so that it also runs in a clean
// system that has only the window's own dependencies.
//
// Usage: font_glyph_test [FAMILY...]
// Each FAMILY must be among the fonts found: a font setup that found none of
// the fonts it was meant to hold would otherwise test nothing of them.

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>
#include <cstdio>

#include "StyleManager.h"
#include "Unit1.h"

namespace {

int Failures = 0;

void Fail(const QString& What) {
  std::fprintf(stderr, "FAIL: %s\n", qPrintable(What));
  ++Failures;
}

// The glyphs Qt lays Text out with in Font, after its own font fallback:
// glyph 0 of a font is its missing-glyph box.
QList<QGlyphRun> LaidOut(const QString& Text, const QFont& Font) {
  QTextLayout Layout(Text, Font);
  Layout.beginLayout();
  Layout.createLine();
  Layout.endLayout();
  return Layout.glyphRuns();
}

// The family of a font Qt laid text out with. Where no font is found at all
// Qt draws with a stand-in that has no name table, and asking it for its
// family crashes.
QString FamilyName(const QRawFont& Font) {
  return Font.fontTable("name").isEmpty() ? QStringLiteral("no font at all") : Font.familyName();
}

// What is left of the box when drawn: its pixels, for comparison.
QImage GlyphImage(const QRawFont& Font, quint32 Glyph) {
  return Font.alphaMapForGlyph(Glyph, QRawFont::PixelAntialiasing);
}

// Every character of Text is drawn with a real glyph, and each one is not
// the picture of the missing-glyph box of the font it comes from.
void CheckDrawn(const QString& Where, const QString& Text, const QFont& Font) {
  for (const QGlyphRun& Run : LaidOut(Text, Font)) {
    const QRawFont Raw = Run.rawFont();
    const QImage Box = GlyphImage(Raw, 0);
    for (quint32 Glyph : Run.glyphIndexes()) {
      if (Glyph == 0) {
        Fail(QStringLiteral("%1: \"%2\" has a missing glyph in %3").arg(Where, Text, FamilyName(Raw)));
        return;  // once for each text
      }
      const QImage Image = GlyphImage(Raw, Glyph);
      if (!Image.isNull() && Image == Box) {
        Fail(
            QStringLiteral("%1: \"%2\" draws the missing-glyph box of %3").arg(Where, Text, FamilyName(Raw)));
        return;
      }
    }
  }
}

// The face the widget's font resolves to is proportional and holds every
// character of the texts itself, so the window is not a patchwork of faces.
// Every part of the window is drawn in the face the window's font resolves to.
QString WindowFace;

void CheckFace(const QString& Where, const QFont& Font, const QStringList& Texts) {
  const QFontInfo Info(Font);
  if (WindowFace.isEmpty()) WindowFace = Info.family();
  if (Info.family() != WindowFace)
    Fail(QStringLiteral("%1: resolves to %2, the window to %3").arg(Where, Info.family(), WindowFace));
  std::printf("%s: %s, %d px\n", qPrintable(Where), qPrintable(Info.family()), Info.pixelSize());
  if (Info.fixedPitch())
    Fail(QStringLiteral("%1: resolves to the monospace face %2").arg(Where, Info.family()));
  const QRawFont Raw = QRawFont::fromFont(Font);
  for (const QString& Text : Texts) {
    QString Missing;
    for (QChar Character : Text)
      if (!Character.isSpace() && !Raw.supportsCharacter(Character) && !Missing.contains(Character))
        Missing += Character;
    if (!Missing.isEmpty())
      Fail(QStringLiteral("%1: %2 has no \"%3\" (of \"%4\")").arg(Where, Info.family(), Missing, Text));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  const QStringList Families = QFontDatabase::families();
  for (const QString& Expected : Application.arguments().mid(1))
    if (!Families.contains(Expected))
      Fail(QStringLiteral("no font of the family \"%1\" was found (%2 families: %3)")
               .arg(Expected)
               .arg(Families.size())
               .arg(Families.join(QStringLiteral(", "))));
  TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), false);
  TForm1 Form(TFormatSettings{u','});
  Form.show();
  QApplication::processEvents();

  const auto* MenuBar = Form.findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
  const auto* Gear = Form.findChild<QMenu*>(QStringLiteral("N1"));
  const auto* Display = Form.findChild<QLineEdit*>(QStringLiteral("edtDisplay"));
  if (!MenuBar || !Gear || !Display) {
    Fail(QStringLiteral("the window has no menu bar, gear menu or display"));
    return 1;
  }
  QStringList MenuTexts;
  for (const QAction* Action : Gear->actions())
    if (!Action->isSeparator()) MenuTexts << Action->text().remove(QLatin1Char('&'));

  if (Gear->title() != QString::fromUtf8("⚙")) Fail(QStringLiteral("the menu's title is not the gear"));
  CheckDrawn(QStringLiteral("menu bar"), Gear->title(), MenuBar->font());
  CheckFace(QStringLiteral("window"), Form.font(), {Form.windowTitle()});
  CheckFace(QStringLiteral("menu"), Gear->font(), MenuTexts);
  for (const QString& Text : MenuTexts) CheckDrawn(QStringLiteral("menu"), Text, Gear->font());
  CheckFace(QStringLiteral("display"), Display->font(), {QStringLiteral("-0,123456789E-308 INF NAN")});
  if (const QPushButton* Button = Form.Button(QStringLiteral("7")))
    CheckFace(QStringLiteral("keypad"), Button->font(), {QStringLiteral("0123456789+-*/=C")});
  else
    Fail(QStringLiteral("the keypad has no 7"));

  // The division-by-zero message is a window of its own over the main one.
  QMessageBox Box(&Form);
  CheckFace(QStringLiteral("message box"), Box.font(),
            {QString::fromUtf8("Деление на ноль! kalkulyator OK")});

  std::printf("%s\n", Failures ? "font glyphs: FAILED" : "font glyphs: every text of the window draws");
  return Failures ? 1 : 0;
}
