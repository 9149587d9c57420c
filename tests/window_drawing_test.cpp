// SPDX-License-Identifier: MIT
// What the window draws and where, on Qt's offscreen platform: every result
// shown whole, the display's font and its mark for a cut text, the focus
// rings, dimmed menu items, the window and the message box on the screen.
// CMake runs it again at the scale factors of HiDPI screens.
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "DisplayEdit.h"
#include "KeyButton.h"
#include "lib/contrast.h"
#include "window_fixture.h"

namespace {

// Which of the first Width columns of a display's picture have text drawn
// in them (the frame left out): pixels at least 3:1 from the background.
std::vector<bool> InkByColumn(const QImage& Picture, int Width) {
  const QImage Image = Picture.convertToFormat(QImage::Format_RGB32);
  const int Border = int(std::ceil(4 * Picture.devicePixelRatio()));
  const double Background = Luminance(QColor(Image.pixel(Image.width() / 2, Border)));
  std::vector<bool> Ink(Width - 2 * Border, false);
  for (int y = Border; y < Image.height() - Border; ++y)
    for (int x = Border; x < Width - Border; ++x)
      if (!Ink[x - Border] && Contrast(Luminance(Image.pixelColor(x, y)), Background) >= 3)
        Ink[x - Border] = true;
  return Ink;
}

// The leftmost and rightmost columns with text drawn in them: pixels at
// least 3:1 from the background.
std::pair<int, int> InkColumns(const QImage& Picture) {
  const QImage Image = Picture.convertToFormat(QImage::Format_RGB32);
  const int Border = int(std::ceil(4 * Picture.devicePixelRatio()));  // the frame is no ink
  const QRgb BackgroundPixel = Image.pixel(Image.width() / 2, Border);
  const double Background = Luminance(QColor(BackgroundPixel));
  int First = Image.width(), Last = -1;
  for (int y = Border; y < Image.height() - Border; ++y) {
    const auto* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
    for (int x = Border; x < Image.width() - Border; ++x) {
      if ((x > First && x < Last) || Line[x] == BackgroundPixel ||
          Contrast(Luminance(QColor(Line[x])), Background) < 3)
        continue;
      First = std::min(First, x);
      Last = std::max(Last, x);
    }
  }
  return {First, Last};
}

// What the user sees of a display: the same ink, column for column, as the
// same text in a line edit far wider than it needs.
bool ShowsWhole(QLineEdit* Display) {
  QLineEdit Wide(Display->text());
  Wide.setReadOnly(true);
  Wide.setFont(Display->font());
  Wide.resize(4000, Display->height());
  return InkColumns(Display->grab().toImage()) == InkColumns(Wide.grab().toImage());
}

// What a display shows of a text too long for it: the mark "…" and as much
// of one end of the text as the room leaves. True when its ink, column for
// column, is that of a line edit with room enough showing the mark and
// some part of that end.
bool ShowsCutWithAMark(QLineEdit* Display, TDisplayEdit::TKeptEnd Kept) {
  const QImage Shown = Display->grab().toImage();
  const std::vector<bool> ShownInk = InkByColumn(Shown, Shown.width());
  QLineEdit Expected;
  Expected.setReadOnly(true);
  Expected.setFont(Display->font());
  Expected.resize(Display->width() * 2, Display->height());
  const QString Text = Display->text();
  for (int Length = 1; Length < std::min<int>(Text.size(), 200); ++Length) {
    Expected.setText(Kept == TDisplayEdit::TKeptEnd::End ? u'…' + Text.right(Length)
                                                         : Text.left(Length) + u'…');
    if (InkByColumn(Expected.grab().toImage(), Shown.width()) == ShownInk) return true;
  }
  return false;
}

}  // namespace

class WindowDrawingTest : public TWindowTest {
  Q_OBJECT

 private slots:
  // On a screen too small for the default size (a HiDPI scale on a small
  // screen) the whole window still fits, the keypad smaller.
  void theWindowStartsWithinTheScreen() {
    const QRect Available = Form->screen()->availableGeometry();
    QVERIFY(Form->width() <= Available.width() && Form->height() <= Available.height());
    QVERIFY(Form->Button(QStringLiteral("+"))->geometry().bottom() < Form->centralWidget()->height());
  }

  void divisionByZeroShowsTheMessageAndChangesNothing() {
    ClickKeys(QStringLiteral("5/0"));
    const TNextWindow<QMessageBox> Answer([this](QMessageBox* Box) {
      QCOMPARE(Box->parentWidget(), Form.get());  // a dialog of the window, not a stray one
      QVERIFY(!(Box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
      QVERIFY((Box->geometry().center() - Box->screen()->availableGeometry().center()).manhattanLength() <=
              4);
      QCOMPARE(Box->text(), QStringLiteral("Деление на ноль!"));
      QCOMPARE(Box->windowTitle(), QStringLiteral("window_drawing_tests"));  // this program's file name
      QCOMPARE(Box->icon(), QMessageBox::NoIcon);
      QCOMPARE(Box->standardButtons(), QMessageBox::Ok);
    });
    ClickKeys(QStringLiteral("="));
    QVERIFY(Answer.Came());
    QCOMPARE(Form->DisplayedText(), QStringLiteral("0"));
    ClickKeys(QStringLiteral("2="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("2,5"));
  }

  // A disabled menu item is drawn clearly dimmer than an enabled one.
  void disabledMenuItemsLookDisabled() {
    QMenu Menu(Form.get());
    Menu.addAction(QStringLiteral("Копировать"));
    Menu.addAction(QStringLiteral("Вставить"))->setEnabled(false);
    Menu.adjustSize();
    const QImage Image = Menu.grab().toImage();
    const auto InImage = [&Image](const QRect& Area) {
      const double Scale = Image.devicePixelRatio();
      return QRect((QPointF(Area.topLeft()) * Scale).toPoint(), (QSizeF(Area.size()) * Scale).toSize());
    };
    const QRect Enabled = InImage(Menu.actionGeometry(Menu.actions()[0]));
    const QRect Disabled = InImage(Menu.actionGeometry(Menu.actions()[1]));
    const auto Brightest = [&Image](const QRect& Area) {
      double Most = 0;
      for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
          Most = std::max(Most, Luminance(Image.pixelColor(x, y)));
      return Most;
    };
    const double Background = Luminance(Image.pixelColor(Disabled.left() + 2, Disabled.top() + 1));
    QVERIFY(Brightest(Enabled) > Brightest(Disabled) * 1.8);
    QVERIFY(Contrast(Brightest(Disabled), Background) >= 2.0);  // still legible

    // The item the keyboard is on stands out from the menu around it.
    Menu.setActiveAction(Menu.actions()[0]);
    const QImage Highlighted = Menu.grab().toImage();
    const double Highlight = Luminance(Highlighted.pixelColor(Enabled.left() + 2, Enabled.top() + 1));
    QVERIFY(Contrast(Highlight, Background) >= 3);
  }

  // Every kind of text FloatToStr writes, each at its longest, in both
  // separators, and a property over many random results.
  void everyResultShowsWholeAtTheStartSize() {
    std::mt19937_64 Random(20261215);
    for (const TFormatSettings& Settings : {TFormatSettings{u','}, TFormatSettings{u'.'}}) {
      TForm1 Window(Settings);
      Window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&Window));
      auto* Display = Window.findChild<TDisplayEdit*>();
      QCOMPARE(Display->width(), 300);
      QStringList Texts;
      for (double Value :
           {-8.88888888888888e-308, -0.000888888888888888, -888888888888888.0, -88888888.8888888,
            -0.333333333333333, 4.94e-324, -1.7976931348623e308, 1e15, 1e-5})
        Texts << QString::fromStdU16String(FloatToStr(Value, Settings));
      for (int Round = 0; Round < 150; ++Round) {
        double Value = 0;
        const uint64_t Bits = Random();
        std::memcpy(&Value, &Bits, sizeof Value);
        Texts << QString::fromStdU16String(FloatToStr(Value, Settings));
      }
      for (const QString& Text : Texts) {
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(&Window, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Display->text(), Text);
        QVERIFY2(ShowsWhole(Display), qPrintable(Text));
        QVERIFY(!Display->IsElided());
      }
      // A wider window shows them all the same.
      Window.resize(Window.width() * 3 / 2, Window.height());
      for (const QString& Text : Texts.mid(0, 20)) {
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(&Window, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(ShowsWhole(Display), qPrintable(Text));
      }
      // So does the narrowest window the frame allows, at the smallest font.
      Window.resize(1, Window.height());
      QTRY_VERIFY(Display->width() < 300);
      for (const QString& Text : Texts) {
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(&Window, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(ShowsWhole(Display), qPrintable(Text));
        QVERIFY(!Display->IsElided());
      }
      // The narrowest window is set by the widest result at 14 pixels, the
      // smallest size that reads well at 1x: drawn at that size, ...
      QGuiApplication::clipboard()->setText(Texts.first());
      QTest::keyClick(&Window, Qt::Key_V, Qt::ControlModifier);
      QLineEdit AtSmallest(Display->text(), Display->parentWidget());  // the same style and room
      AtSmallest.setGeometry(Display->geometry());
      QFont Smallest = Display->font();
      Smallest.setPixelSize(14);
      AtSmallest.setFont(Smallest);
      AtSmallest.show();
      QVERIFY(ShowsWhole(&AtSmallest));
      QCOMPARE(InkColumns(Display->grab().toImage()), InkColumns(AtSmallest.grab().toImage()));
      // ... with not a pixel to spare.
      AtSmallest.resize(AtSmallest.width() - 1, AtSmallest.height());
      QVERIFY2(!ShowsWhole(&AtSmallest), qPrintable(Texts.first()));
    }
  }

  // The font shrinks only as far as the text needs, and grows back.
  void theFontShrinksAndGrowsBack() {
    auto* Display = Form->findChild<TDisplayEdit*>();
    QCOMPARE(Display->font().pixelSize(), 32);
    ClickKeys(QStringLiteral("1/3="));
    const int Shrunk = Display->font().pixelSize();
    QVERIFY(Shrunk < 32 && Shrunk >= TDisplayEdit::SmallestFontPixels);
    QVERIFY(ShowsWhole(Display));
    QLineEdit OneSizeLarger(Display->text(), Display->parentWidget());  // the same style and room
    OneSizeLarger.setGeometry(Display->geometry());
    QFont Larger = Display->font();
    Larger.setPixelSize(Shrunk + 1);
    OneSizeLarger.setFont(Larger);
    OneSizeLarger.show();
    QVERIFY(!ShowsWhole(&OneSizeLarger));
    Form->resize(Form->width() * 2, Form->height());
    QTRY_COMPARE(Display->font().pixelSize(), 32);  // room enough again
    Form->resize(Form->width() / 2, Form->height());
    QTRY_COMPARE(Display->font().pixelSize(), Shrunk);
    ClickKeys(QStringLiteral("C"));
    QCOMPARE(Display->font().pixelSize(), 32);
    QCOMPARE(Display->height(), 53);
    QCOMPARE(Display->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  }

  // The largest font stays exactly while a line edit of the same size would
  // show the whole text in it: at every window width around the one where
  // the text stops fitting, one pixel at a time, so that the text is one
  // pixel narrower than the room, as wide, and one pixel wider.
  void theLargestFontStaysExactlyWhileTheTextFits() {
    auto* Display = Form->findChild<TDisplayEdit*>();
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678901"));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Display->font().pixelSize(), TDisplayEdit::LargestFontPixels);
    const auto ResizeTo = [this](int Width) {
      Form->resize(Width, Form->height());
      QTRY_COMPARE(Form->width(), Width);
    };
    int Narrowest = Form->width();  // that still keeps the largest font
    while (Display->font().pixelSize() == TDisplayEdit::LargestFontPixels && Narrowest > 150)
      ResizeTo(--Narrowest);
    QVERIFY(Display->font().pixelSize() < TDisplayEdit::LargestFontPixels);
    for (int Width = Narrowest - 3; Width <= Narrowest + 3; ++Width) {
      ResizeTo(Width);
      QLineEdit AtLargest(Display->text(), Display->parentWidget());  // the same style and room
      AtLargest.setGeometry(Display->geometry());
      QFont Largest = Display->font();
      Largest.setPixelSize(TDisplayEdit::LargestFontPixels);
      AtLargest.setFont(Largest);
      AtLargest.show();
      const QString Where = QStringLiteral("window width %1").arg(Width);
      QVERIFY2(ShowsWhole(Display), qPrintable(Where));
      QVERIFY2((Display->font().pixelSize() == TDisplayEdit::LargestFontPixels) == ShowsWhole(&AtLargest),
               qPrintable(Where));
    }
  }

  // Too long even for the smallest font: a typed number keeps its end in
  // view, a result its start, and each is cut with a visible mark.
  void tooLongForTheSmallestFontIsCutWithAMark() {
    auto* Display = Form->findChild<TDisplayEdit*>();
    QTest::keyClicks(QApplication::focusWidget(), QString(60, u'8'));
    QVERIFY(Display->IsElided());
    QCOMPARE(Display->font().pixelSize(), TDisplayEdit::SmallestFontPixels);
    QVERIFY(ShowsCutWithAMark(Display, TDisplayEdit::TKeptEnd::End));
    const QImage Typed = Display->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);  // the new digit shows at the right end
    const QImage TypedOneMore = Display->grab().toImage();
    QVERIFY(Typed != TypedOneMore);
    QVERIFY(ShowsCutWithAMark(Display, TDisplayEdit::TKeptEnd::End));
    QCOMPARE(InkColumns(TypedOneMore).first, InkColumns(Typed).first);  // the mark stays at the left

    // A pasted whole number is shown as a result is, every digit kept.
    ClickKeys(QStringLiteral("C"));
    const QString Digits = QString(59, u'8');
    QGuiApplication::clipboard()->setText(QStringLiteral("1") + Digits);
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(Display->IsElided());
    QVERIFY(ShowsCutWithAMark(Display, TDisplayEdit::TKeptEnd::Start));
    const QImage Result = Display->grab().toImage();
    QGuiApplication::clipboard()->setText(QStringLiteral("1") + Digits.chopped(1) + u'7');
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Display->grab().toImage(), Result);  // the start, the same for both
    QGuiApplication::clipboard()->setText(QStringLiteral("2") + Digits);
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(Display->grab().toImage() != Result);  // the first digit is in view
  }

  // A key shown again from the look it kept is, pixel for pixel, the key
  // drawn in place by the style, for each key pressed. At a
  // fractional scale nothing is kept, a key's edges falling between pixels
  // there.
  void keptLooksAreTheLooksDrawnInPlace() {
    const qreal Scale = Form->devicePixelRatioF();
    const bool Kept = Scale == std::floor(Scale);
    const QList<TKeyButton*> Keys = Form->findChildren<TKeyButton*>();
    QCOMPARE(Keys.size(), 16);
    for (TKeyButton* Key : Keys) {
      Key->setDown(true);
      const qsizetype Before = Key->KeptLooks();
      const QImage InPlace = Form->grab().toImage();
      QCOMPARE(Form->grab().toImage(), InPlace);  // shown again, and still drawn in place
      QCoreApplication::processEvents();          // a look is kept once that paint is over
      QCOMPARE(Key->KeptLooks(), Kept ? Before + 1 : 0);
      QVERIFY2(Form->grab().toImage() == InPlace, qPrintable(Key->text()));
      Key->setDown(false);
    }
  }

  // A window moved to a screen of another scale draws its keys at that
  // scale: what it shows there is, pixel for pixel, what it draws with every
  // kept look forgotten, both ways (1 to 2 and back). CTest runs this on two
  // offscreen screens of scales 1 and 2 (window_drawing_across_scales); one
  // screen has nowhere to move to.
  void keysFollowTheScaleOfTheScreenMovedTo() {
    const QList<QScreen*> Screens = QGuiApplication::screens();
    if (Screens.size() < 2) QSKIP("one screen (window_drawing_across_scales runs this on two)");
    const QList<TKeyButton*> Keys = Form->findChildren<TKeyButton*>();
    QCOMPARE(Keys.size(), 16);
    // Every key shown again at rest, and kept once that paint is over; again
    // while the window still takes in its new screen (Qt 6.8 tells it in
    // events of its own, after which a key starts afresh).
    const auto KeptAtRest = [&] {
      Form->grab();
      Form->grab();
      QCoreApplication::processEvents();
      return std::all_of(Keys.begin(), Keys.end(), [](TKeyButton* Key) { return Key->KeptLooks() > 0; });
    };
    const auto DrawnInPlace = [&] {
      // A dynamic property is what the style sheet selects on: every key
      // forgets what it kept.
      for (TKeyButton* Key : Keys) Key->setProperty("drawnInPlace", true);
      const QImage Picture = Form->grab().toImage();
      for (TKeyButton* Key : Keys) Key->setProperty("drawnInPlace", QVariant());
      return Picture;
    };
    for (QScreen* To : {Screens.at(1), Screens.at(0)}) {
      QVERIFY(To->devicePixelRatio() != Form->devicePixelRatioF());
      QTRY_VERIFY(KeptAtRest());
      Form->move(To->geometry().topLeft() + QPoint(20, 20));
      QTRY_COMPARE(Form->screen(), To);
      // Qt 6.8 tells the window its new scale a moment after its new screen.
      QTRY_COMPARE(Form->devicePixelRatioF(), To->devicePixelRatio());
      const QImage Shown = Form->grab().toImage();
      QCOMPARE(Shown.devicePixelRatio(), To->devicePixelRatio());
      QVERIFY2(Shown == DrawnInPlace(), qPrintable(QStringLiteral("on %1").arg(To->name())));
    }
  }

  // A change a look's key may not tell (a new style sheet, font or role, the
  // parents' backgrounds behind a key moved) lets the kept looks go, and so
  // does a new size, whose old looks would only take memory. The key then
  // keeps what the style draws now.
  void keptLooksGoWhenTheKeyChanges_data() {
    QTest::addColumn<QString>("Change");
    for (const char* Change : {"style sheet", "font", "role", "moved", "resized"})
      QTest::newRow(Change) << Change;
  }

  void keptLooksGoWhenTheKeyChanges() {
    QFETCH(QString, Change);
    if (Form->devicePixelRatioF() != std::floor(Form->devicePixelRatioF())) QSKIP("nothing is kept here");
    auto* Key = static_cast<TKeyButton*>(Form->Button(QStringLiteral("7")));
    Key->setDown(true);
    Form->grab();
    Form->grab();
    QCoreApplication::processEvents();
    QVERIFY(Key->KeptLooks() > 0);
    if (Change == QStringLiteral("style sheet")) {
      Key->setStyleSheet(QStringLiteral("QPushButton:pressed { border: 3px solid #00ff00; }"));
    } else if (Change == QStringLiteral("font")) {
      QFont Larger = Key->font();
      Larger.setPointSizeF(Larger.pointSizeF() * 2);
      Key->setFont(Larger);
    } else if (Change == QStringLiteral("role")) {
      Key->setProperty("keyRole", QStringLiteral("equals"));
      Key->style()->unpolish(Key);
      Key->style()->polish(Key);
    } else if (Change == QStringLiteral("moved")) {
      Key->move(Key->pos() + QPoint(0, 1));
    } else {
      Key->resize(Key->size() + QSize(0, 1));
    }
    QCOMPARE(Key->KeptLooks(), 0);
    const QImage InPlace = Form->grab().toImage();
    Form->grab();
    QCoreApplication::processEvents();
    QVERIFY(Key->KeptLooks() > 0);
    QCOMPARE(Form->grab().toImage(), InPlace);  // kept again, as the style draws it now
    Key->setDown(false);
  }

  // A look is kept only once it has been shown twice: a key painted again
  // and again before the look is kept, then changed, keeps the one look
  // shown twice, not the one it has when the kept one is drawn.
  void aLookShownOnceIsNotKept() {
    if (Form->devicePixelRatioF() != std::floor(Form->devicePixelRatioF())) QSKIP("nothing is kept here");
    auto* Key = static_cast<TKeyButton*>(Form->Button(QStringLiteral("8")));
    const qsizetype Before = Key->KeptLooks();
    Key->setDown(true);
    Form->grab();
    Form->grab();  // shown twice: it is kept once this paint is over
    QMetaObject::invokeMethod(
        Key,
        [Key] {
          Key->setDown(false);
          Key->setAttribute(Qt::WA_UnderMouse, true);
        },
        Qt::QueuedConnection);
    Form->grab();
    QCoreApplication::processEvents();
    QCOMPARE(Key->KeptLooks(), Before + 1);
    Key->setAttribute(Qt::WA_UnderMouse, false);
  }

  // A key keeps a handful of looks, and a few more start afresh; looks each
  // shown once are never kept, however many.
  void keptAndSeenLooksAreFew() {
    if (Form->devicePixelRatioF() != std::floor(Form->devicePixelRatioF())) QSKIP("nothing is kept here");
    const auto Show = [this](TKeyButton* Key, int Look, int Times) {
      Key->setText(QStringLiteral("look %1").arg(Look));
      for (int Time = 0; Time < Times; ++Time) Form->grab();
      QCoreApplication::processEvents();
    };
    auto* Nine = static_cast<TKeyButton*>(Form->Button(QStringLiteral("9")));
    QList<qsizetype> Kept;
    for (int Look = 0; Look < 9; ++Look) {
      Show(Nine, Look, 2);
      Kept << Nine->KeptLooks();
    }
    QCOMPARE(Kept, (QList<qsizetype>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
    auto* Eight = static_cast<TKeyButton*>(Form->Button(QStringLiteral("8")));
    Eight->move(Eight->pos() + QPoint(1, 0));  // moved there and back: nothing kept, nothing seen
    Eight->move(Eight->pos() - QPoint(1, 0));
    for (int Look = 0; Look < 9; ++Look) Show(Eight, Look, 0);  // each shown once, as the window repaints it
    QCOMPARE(Eight->KeptLooks(), 0);
  }

  // Each key's focus ring is two bands seen at a glance: the outer one
  // stands out 3:1 from the gaps around the key, the two bands 3:1 from each
  // other, and one of them 3:1 from the key's face; at rest, under the mouse
  // and pressed. Without the focus, the same pixels are the key's own.
  void focusRingsStandOut_data() {
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QString>("State");
    for (const char* Caption : {"7", "/", "=", "C"})
      for (const char* State : {"rest", "hover", "pressed"})
        QTest::addRow("%s %s", Caption, State) << Caption << State;
  }

  void focusRingsStandOut() {
    QFETCH(QString, Caption);
    QFETCH(QString, State);
    QPushButton* Key = Form->Button(Caption);
    Activate();
    if (State == QStringLiteral("hover")) Key->setAttribute(Qt::WA_UnderMouse, true);
    if (State == QStringLiteral("pressed")) Key->setDown(true);
    // Down the middle of the key from its top edge: the gap above the key,
    // the outer band (2 px), the inner band (2 px), the face.
    const auto Column = [&] {
      const QImage Image = Form->grab().toImage();
      const double Scale = Image.devicePixelRatio();
      const QPoint TopMiddle = Key->mapTo(Form.get(), QPoint(Key->width() / 2, 0)) * Scale;
      const auto At = [&](double Pixels) {
        return Luminance(Image.pixelColor(TopMiddle + QPoint(0, int(std::floor(Pixels * Scale)))));
      };
      return std::array<double, 4>{At(-0.5), At(1), At(3), At(8)};
    };
    Form->findChild<QLineEdit*>()->setFocus();
    const auto [GapUnfocused, OuterUnfocused, InnerUnfocused, FaceUnfocused] = Column();
    QCOMPARE(Contrast(InnerUnfocused, FaceUnfocused), 1.0);  // no ring drawn
    Key->setFocus(Qt::TabFocusReason);
    QVERIFY(Key->hasFocus());
    const auto [Gap, Outer, Inner, Face] = Column();
    QVERIFY2(Contrast(Outer, Gap) >= 3, qPrintable(QString::number(Contrast(Outer, Gap))));
    QVERIFY2(Contrast(Outer, Inner) >= 3, qPrintable(QString::number(Contrast(Outer, Inner))));
    QVERIFY2(std::max(Contrast(Outer, Face), Contrast(Inner, Face)) >= 3,
             qPrintable(QString::number(std::max(Contrast(Outer, Face), Contrast(Inner, Face)))));
    QCOMPARE(Face, FaceUnfocused);  // the face keeps its colour
    Key->setDown(false);
    Key->setAttribute(Qt::WA_UnderMouse, false);
  }
};

QTEST_MAIN(WindowDrawingTest)
#include "window_drawing_test.moc"
