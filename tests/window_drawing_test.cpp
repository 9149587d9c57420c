// The window on Qt's offscreen platform: layout, clicks, keys, the message
// box, the style, and the gear menu.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "ApplicationTitle.h"
#include "DisplayEdit.h"
#include "StyleManager.h"
#include "Unit1.h"
#include "number_text.h"

namespace {

const TFormatSettings Comma{u','};

// Relative luminance and contrast ratio, as accessibility guidelines define them.
double Luminance(const QColor& Colour) {
  const auto Linear = [](double Channel) {
    return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF()) + 0.0722 * Linear(Colour.blueF());
}
double Contrast(double Luminance1, double Luminance2) {
  return (std::max(Luminance1, Luminance2) + 0.05) / (std::min(Luminance1, Luminance2) + 0.05);
}

// Answers the window that the test's next step opens and waits in (a modal
// message box, a popup menu): hands it to See once it is up, then dismisses
// it, whatever See found, so a failed check never leaves it open. It watches
// only while it exists: a window that never came fails the test that
// expected it, and is not answered in a later test.
template <typename TWindow>
class TNextWindow {
 public:
  explicit TNextWindow(std::function<void(TWindow*)> See) {
    QObject::connect(&FPoll, &QTimer::timeout, &FPoll, [this, See] {
      auto* Window = qobject_cast<TWindow*>(Active());
      if (!Window) return;
      FPoll.stop();
      FCame = true;
      See(Window);
      Dismiss(Window);
    });
    FPoll.start(10);
  }
  bool Came() const { return FCame; }

 private:
  static QWidget* Active();
  static void Dismiss(TWindow* Window);

  QTimer FPoll;
  bool FCame = false;
};

template <>
QWidget* TNextWindow<QMessageBox>::Active() {
  return QApplication::activeModalWidget();
}
template <>
void TNextWindow<QMessageBox>::Dismiss(QMessageBox* Box) {
  Box->buttons().front()->click();
}
template <>
QWidget* TNextWindow<QMenu>::Active() {
  return QApplication::activePopupWidget();
}
template <>
void TNextWindow<QMenu>::Dismiss(QMenu* Menu) {
  Menu->close();
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> Form;

  void ClickKeys(const QString& Keys) {
    for (QChar Key : Keys) {
      QPushButton* Btn = Form->Button(Key);
      QVERIFY2(Btn, qPrintable(QStringLiteral("no button %1").arg(Key)));
      QTest::mouseClick(Btn, Qt::LeftButton);
    }
  }

  // The form becomes the active window, as a window manager makes a new one.
  void Activate() {
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

 private slots:
  void initTestCase() {
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), false));
    QApplication::setQuitOnLastWindowClosed(false);
  }

  void init() {
    Form = std::make_unique<TForm1>(Comma);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }
  void cleanup() { Form.reset(); }

  void startsWithZeroAndTheKeypadInGridOrder() {
    QCOMPARE(Form->DisplayedText(), QStringLiteral("0"));
    auto* Grid = Form->findChild<QGridLayout*>(QStringLiteral("GridLayout1"));
    QVERIFY(Grid);
    const QStringList Rows = {QStringLiteral("789/"), QStringLiteral("456*"), QStringLiteral("123-"),
                              QStringLiteral("0C=+")};
    for (int Row = 0; Row < 4; ++Row)
      for (int Column = 0; Column < 4; ++Column) {
        auto* Btn = qobject_cast<QPushButton*>(Grid->itemAtPosition(Row, Column)->widget());
        QVERIFY(Btn);
        QCOMPARE(Btn->text(), QString(Rows[Row][Column]));
        QCOMPARE(Btn->font().pointSize(), 18);
      }
    QCOMPARE(Form->findChildren<QPushButton*>().size(), 16);
    QCOMPARE(Form->windowTitle(), QStringLiteral("Калькулятор"));
    QCOMPARE(Form->centralWidget()->size(), QSize(300, 400));
    auto* Display = Form->findChild<QLineEdit*>(QStringLiteral("edtDisplay"));
    QVERIFY(Display->isReadOnly());
    QCOMPARE(Display->height(), 53);
    QCOMPARE(Display->font().pixelSize(), 32);
  }

  // Qt's -reverse (a right-to-left application) neither mirrors the keypad
  // nor moves the gear.
  void rightToLeftKeepsTheLayout() {
    QApplication::setLayoutDirection(Qt::RightToLeft);
    TForm1 Window(TFormatSettings{u','});
    const bool Reversed = QApplication::layoutDirection() == Qt::RightToLeft;
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(!Reversed);
    Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Window));
    QVERIFY(Window.Button(QStringLiteral("7"))->x() < Window.Button(QStringLiteral("8"))->x());
    QVERIFY(Window.Button(QStringLiteral("9"))->x() < Window.Button(QStringLiteral("/"))->x());
    auto* Bar = Window.findChild<QMenuBar*>();
    QVERIFY(Bar->actionGeometry(Bar->actions().first()).left() < Window.width() / 2);
  }

  // On a screen too small for the default size (a HiDPI scale on a small
  // screen) the whole window still fits, the keypad smaller.
  void theWindowStartsWithinTheScreen() {
    const QRect Available = Form->screen()->availableGeometry();
    QVERIFY(Form->width() <= Available.width() && Form->height() <= Available.height());
    QVERIFY(Form->Button(QStringLiteral("+"))->geometry().bottom() < Form->centralWidget()->height());
  }

  void clicksDriveTheDisplay_data() {
    QTest::addColumn<QString>("Keys");
    QTest::addColumn<QString>("Display");
    QTest::newRow("digits") << "000123"
                            << "123";
    QTest::newRow("sum, repeated") << "2+3=="
                                   << "7";
    QTest::newRow("operator after =") << "2+3=*4="
                                      << "20";
    QTest::newRow("comma locale") << "1/8="
                                  << "0,125";
    QTest::newRow("clear") << "5+C3="
                           << "3";
    QTest::newRow("negative") << "3-5="
                              << "-2";
  }
  void clicksDriveTheDisplay() {
    QFETCH(QString, Keys);
    QFETCH(QString, Display);
    ClickKeys(Keys);
    QCOMPARE(Form->DisplayedText(), Display);
  }

  // Enter and Space press the key that has the focus; with the focus on the
  // display, Enter is "=".
  void enterPressesTheFocusedKey() {
    auto* Display = Form->findChild<QLineEdit*>();
    Activate();
    Display->setFocus();
    QTest::keyClick(Display, Qt::Key_Escape);
    QTest::keyClick(Display, Qt::Key_Tab);  // 7, the first key
    QCOMPARE(QApplication::focusWidget(), Form->Button(QStringLiteral("7")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("777"));
    Form->Button(QStringLiteral("+"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Display->setFocus();
    QTest::keyClick(Display, Qt::Key_1);
    QTest::keyClick(Display, Qt::Key_Return);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("778"));
  }

  void divisionByZeroShowsTheMessageAndChangesNothing() {
    ClickKeys(QStringLiteral("5/0"));
    const TNextWindow<QMessageBox> Answer([this](QMessageBox* Box) {
      QCOMPARE(Box->parentWidget(), Form.get());  // a dialog of the window, not a stray one
      QVERIFY(!(Box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
      QVERIFY((Box->geometry().center() - Box->screen()->availableGeometry().center()).manhattanLength() <=
              4);
      QCOMPARE(Box->text(), QStringLiteral("Деление на ноль!"));
      QCOMPARE(Box->windowTitle(), QStringLiteral("window_tests"));  // this program's file name
      QCOMPARE(Box->icon(), QMessageBox::NoIcon);
      QCOMPARE(Box->standardButtons(), QMessageBox::Ok);
    });
    ClickKeys(QStringLiteral("="));
    QVERIFY(Answer.Came());
    QCOMPARE(Form->DisplayedText(), QStringLiteral("0"));
    ClickKeys(QStringLiteral("2="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("2,5"));
  }

  void keyboardPressesTheButtons_data() {
    QTest::addColumn<QList<int>>("Keys");
    QTest::addColumn<QList<int>>("Modifiers");
    QTest::addColumn<QString>("Display");
    const int None = Qt::NoModifier, Pad = Qt::KeypadModifier;
    QTest::newRow("main row, Enter") << QList<int>{Qt::Key_7, Qt::Key_Plus, Qt::Key_5, Qt::Key_Return}
                                     << QList<int>{None, None, None, None} << "12";
    QTest::newRow("keypad") << QList<int>{Qt::Key_9, Qt::Key_Slash, Qt::Key_4, Qt::Key_Enter}
                            << QList<int>{Pad, Pad, Pad, Pad} << "2,25";
    QTest::newRow("= key") << QList<int>{Qt::Key_6, Qt::Key_Asterisk, Qt::Key_7, Qt::Key_Equal}
                           << QList<int>{None, None, None, None} << "42";
    QTest::newRow("Escape clears") << QList<int>{Qt::Key_8, Qt::Key_Minus, Qt::Key_Escape, Qt::Key_Return}
                                   << QList<int>{None, None, None, None} << "0";
    QTest::newRow("same key twice") << QList<int>{Qt::Key_1, Qt::Key_1, Qt::Key_1}
                                    << QList<int>{None, None, None} << "111";
    QTest::newRow("letters do nothing")
        << QList<int>{Qt::Key_4, Qt::Key_A, Qt::Key_C} << QList<int>{None, None, None} << "4";
  }
  void keyboardPressesTheButtons() {
    QFETCH(QList<int>, Keys);
    QFETCH(QList<int>, Modifiers);
    QFETCH(QString, Display);
    // Wherever the focus is: on the display or on a button ("=", which
    // Enter presses anyway).
    for (QWidget* Focus : {static_cast<QWidget*>(Form->findChild<QLineEdit*>()),
                           static_cast<QWidget*>(Form->Button(QStringLiteral("=")))}) {
      Focus->setFocus();
      QTest::keyClick(Focus, Qt::Key_Escape);
      for (int i = 0; i < Keys.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Keys[i]), Qt::KeyboardModifiers(Modifiers[i]));
      QCOMPARE(Form->DisplayedText(), Display);
    }
  }

  void everyKeyHasARussianNameForScreenReaders() {
    QSet<QString> Names;
    for (QPushButton* Btn : Form->findChildren<QPushButton*>()) Names << Btn->accessibleName();
    QCOMPARE(Names.size(), 16);
    QCOMPARE(Form->Button(QStringLiteral("/"))->accessibleName(), QStringLiteral("разделить"));
    QCOMPARE(Form->Button(QStringLiteral("+"))->accessibleName(), QStringLiteral("плюс"));
    QCOMPARE(Form->Button(QStringLiteral("C"))->accessibleName(), QStringLiteral("сбросить"));
  }

  void keyShowsTheButtonPressed() {
    QPushButton* Seven = Form->Button(QStringLiteral("7"));
    QTest::keyClick(Form.get(), Qt::Key_7);
    QVERIFY(Seven->isDown());
    QTRY_VERIFY(!Seven->isDown());
  }

  // Ctrl+V, Shift+Insert and the display's menu all paste by the same rules;
  // what they refuse rings the bell and changes nothing.
  void pasteAndCopy() {
    QClipboard* Clipboard = QGuiApplication::clipboard();
    QSignalSpy Refused(Form.get(), &TForm1::InputRefused);
    Clipboard->setText(QStringLiteral("12 + 3 =\n"));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("15"));
    Clipboard->setText(QStringLiteral("−0,25"));
    QTest::keyClick(Form.get(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("-0,25"));
    QCOMPARE(Refused.count(), 0);

    for (const QString& NotKeys : {QStringLiteral("12a"), QStringLiteral("1.5"), QString()}) {
      Clipboard->setText(NotKeys);
      QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(Form->DisplayedText(), QStringLiteral("-0,25"));
    }
    QCOMPARE(Refused.count(), 3);

    Clipboard->clear();
    QTest::keyClick(Form.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard->text(), QStringLiteral("-0,25"));

    // Selected text in the display copies as in any line edit.
    auto* Display = Form->findChild<QLineEdit*>();
    Display->setFocus();
    Display->setSelection(0, 2);
    QTest::keyClick(Display, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard->text(), QStringLiteral("-0"));
  }

  void backspaceTakesBackTypedDigits_data() {
    QTest::addColumn<QString>("Keys");  // '<' is Backspace
    QTest::addColumn<QString>("Display");
    QTest::newRow("last digit") << "123<"
                                << "12";
    QTest::newRow("only digit") << "7<"
                                << "0";
    QTest::newRow("result stays") << "2*3=<"
                                  << "6";
    QTest::newRow("operand fixed") << "2*35<="
                                   << "6";
  }
  void backspaceTakesBackTypedDigits() {
    QFETCH(QString, Keys);
    QFETCH(QString, Display);
    for (QChar Key : Keys)
      QTest::keyClick(QApplication::focusWidget(), Key == u'<' ? Qt::Key_Backspace : Qt::Key(Key.unicode()));
    QCOMPARE(Form->DisplayedText(), Display);
  }

  // There is no decimal key: a typed separator rings the bell instead of
  // vanishing without a sign.
  void decimalSeparatorsAreRefused() {
    QSignalSpy Refused(Form.get(), &TForm1::InputRefused);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.5*2"));
    QCOMPARE(Refused.count(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Comma);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("30"));
    QCOMPARE(Refused.count(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);  // other keys stay silent
    QCOMPARE(Refused.count(), 3);
  }

  // The display's own menu, in Russian; what cannot be done is greyed out.
  void displayMenu() {
    QGuiApplication::clipboard()->clear();
    auto* Display = Form->findChild<QLineEdit*>();
    QStringList Items;
    {
      const TNextWindow<QMenu> Menu([&Items](QMenu* Shown) {
        for (QAction* Item : Shown->actions())
          Items << (Item->isSeparator() ? QStringLiteral("-")
                                        : Item->text() + u' ' + Item->shortcut().toString() + u' ' +
                                              (Item->isEnabled() ? u'+' : u'x'));
      });
      emit Display->customContextMenuRequested(QPoint(10, 10));
      QVERIFY(Menu.Came());
    }
    QCOMPARE(Items, (QStringList{"Копировать Ctrl+C +", "Вставить Ctrl+V x", "-", "Выделить всё Ctrl+A +",
                                 "-", "Журнал  +"}));

    Form->findChild<QAction*>(QStringLiteral("actSelectAll"))->trigger();
    QCOMPARE(Display->selectedText(), QStringLiteral("0"));
    QGuiApplication::clipboard()->setText(QStringLiteral("6*7="));
    QAction* Paste = nullptr;
    bool PasteEnabled = false;
    {
      const TNextWindow<QMenu> Menu([&Paste, &PasteEnabled](QMenu* Shown) {
        Paste = Shown->actions().at(1);
        PasteEnabled = Paste->isEnabled();
      });
      emit Display->customContextMenuRequested(QPoint(10, 10));
      QVERIFY(Menu.Came());
    }
    QVERIFY(PasteEnabled);
    Paste->trigger();  // chosen from the menu, which has closed
    QCOMPARE(Form->DisplayedText(), QStringLiteral("42"));
  }

  // The journal in the display's menu: the newest lines first, a line taken
  // back as a pasted number (a pending operator stays), copied, cleared; and
  // Up and Down on the display.
  void journal() {
    auto* Display = Form->findChild<QLineEdit*>();
    // The submenu's items as shown ("-" a separator, "x" disabled); Choose,
    // when given, is triggered while the menu is open.
    const auto JournalMenu = [Display](const QString& Choose = QString()) {
      QStringList Items;
      const TNextWindow<QMenu> Menu([&Items, &Choose](QMenu* Shown) {
        QMenu* Journal = Shown->actions().last()->menu();
        if (!Journal || Shown->actions().last()->text() != QStringLiteral("Журнал")) return;
        for (QAction* Item : Journal->actions())
          Items << (Item->isSeparator() ? QStringLiteral("-")
                                        : Item->text() + (Item->isEnabled() ? "" : " x"));
        for (QAction* Item : Journal->actions())
          if (!Choose.isEmpty() && Item->text() == Choose) Item->trigger();
      });
      emit Display->customContextMenuRequested(QPoint(10, 10));
      if (!Menu.Came()) Items << QStringLiteral("no menu");
      return Items;
    };
    QCOMPARE(JournalMenu(), QStringList{"Журнал пуст x"});

    ClickKeys(QStringLiteral("2+3=4*5=C7+"));
    QCOMPARE(JournalMenu(QStringLiteral("2 + 3 = 5")),
             (QStringList{"4 * 5 = 20", "2 + 3 = 5", "-", "Копировать журнал", "Очистить журнал"}));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("5"));
    ClickKeys(QStringLiteral("="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("12"));

    // Up and Down with the display focused; past the newest, what was shown.
    ClickKeys(QStringLiteral("C8+9"));
    Form->activateWindow();  // the offscreen platform need not give it back when the menu goes
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    Display->setFocus();
    QVERIFY(Display->hasFocus());
    QSignalSpy Refused(Form.get(), &TForm1::InputRefused);
    QStringList Shown;
    for (Qt::Key Key :
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
      QTest::keyClick(Display, Key);
      Shown << Form->DisplayedText();
    }
    QCOMPARE(Shown, (QStringList{"12", "20", "5", "5", "20", "12", "9"}));
    QCOMPARE(Refused.count(), 1);  // nothing older than the oldest
    QTest::keyClick(Display, Qt::Key_Up);
    ClickKeys(QStringLiteral("="));  // 8 + the recalled 12
    QCOMPARE(Form->DisplayedText(), QStringLiteral("20"));

    // The copy: every line, oldest first, one a line.
    QGuiApplication::clipboard()->clear();
    JournalMenu(QStringLiteral("Копировать журнал"));
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("2 + 3 = 5\n4 * 5 = 20\n7 + 5 = 12\n8 + 12 = 20\n"));

    // The last 20 are shown, the rest kept for the copy.
    ClickKeys(QStringLiteral("1+1") + QString(30, u'='));
    const QStringList Items = JournalMenu();
    QCOMPARE(Items.size(), 20 + 3);
    QCOMPARE(Items.front(), QStringLiteral("1 + 30 = 31"));
    QCOMPARE(Items.at(19), QStringLiteral("1 + 11 = 12"));
    JournalMenu(QStringLiteral("Копировать журнал"));
    QCOMPARE(QGuiApplication::clipboard()->text().count(u'\n'), 34);

    JournalMenu(QStringLiteral("Очистить журнал"));
    QCOMPARE(JournalMenu(), QStringList{"Журнал пуст x"});
    QCOMPARE(Form->DisplayedText(), QStringLiteral("31"));  // the calculation stays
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

  void millionPastedDigits() {
    QGuiApplication::clipboard()->setText(QString(1'000'000, u'9'));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form->DisplayedText().size(), 1'000'000);
    Form->repaint();
    ClickKeys(QStringLiteral("+1="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("INF"));
  }

  // What the user sees of a display: the same ink, column for column, as the
  // same text in a line edit far wider than it needs.
  static bool ShowsWhole(QLineEdit* Display) {
    QLineEdit Wide(Display->text());
    Wide.setReadOnly(true);
    Wide.setFont(Display->font());
    Wide.resize(4000, Display->height());
    return InkColumns(Display->grab().toImage()) == InkColumns(Wide.grab().toImage());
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

  // What a display shows of a text too long for it: the mark "…" and as much
  // of one end of the text as the room leaves. True when its ink, column for
  // column, is that of a line edit with room enough showing the mark and
  // some part of that end.
  static bool ShowsCutWithAMark(QLineEdit* Display, TDisplayEdit::TKeptEnd Kept) {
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

  // Which of the first Width columns of a display's picture have text drawn
  // in them (the frame left out): pixels at least 3:1 from the background.
  static std::vector<bool> InkByColumn(const QImage& Picture, int Width) {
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
  static std::pair<int, int> InkColumns(const QImage& Picture) {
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

  // Clicking the keypad leaves the keyboard focus on the display, where
  // screen readers follow the results; Tab still reaches every key.
  void clicksLeaveTheFocusOnTheDisplay() {
    auto* Display = Form->findChild<QLineEdit*>();
    Activate();
    Display->setFocus();
    ClickKeys(QStringLiteral("1/3="));
    QCOMPARE(QApplication::focusWidget(), Display);
    QTest::keyClick(Display, Qt::Key_Tab);
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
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

  void enlargingTheWindowEnlargesTheButtons() {
    QPushButton* Seven = Form->Button(QStringLiteral("7"));
    const QSize Before = Seven->size();
    Form->resize(Form->width() * 2, Form->height() * 2);
    QTRY_VERIFY(Seven->width() > Before.width() * 3 / 2 && Seven->height() > Before.height() * 3 / 2);
    QCOMPARE(Seven->font().pointSize(), 18);
    QCOMPARE(Form->findChild<QLineEdit*>()->height(), 53);
  }

  void applicationTitleFromTheExecutable_data() {
    QTest::addColumn<QString>("Path");
    QTest::addColumn<QString>("Title");
    QTest::newRow("plain") << "/usr/bin/kalkulyator"
                           << "kalkulyator";
    QTest::newRow("extension") << "C:/Program Files/KALK.EXE"
                               << "Kalk";
    QTest::newRow("first dot") << "/opt/my.calc.v2"
                               << "my";
    QTest::newRow("mixed case") << "KalkUlyator"
                                << "Kalkulyator";
    QTest::newRow("cyrillic") << "/tmp/КАЛЬК"
                              << "Кальк";
  }
  void applicationTitleFromTheExecutable() {
    QFETCH(QString, Path);
    QFETCH(QString, Title);
    QCOMPARE(ApplicationTitleFromPath(Path), Title);
  }

  // The gear menu. Each step is a menu item chosen by the user ("N2", "N3"),
  // or "drag", the user resizing the window by its frame.
  void menuLocksAndRestoresTheSize_data() {
    QTest::addColumn<QStringList>("Steps");
    QTest::addColumn<bool>("Fixed");
    QTest::addColumn<bool>("N2Checked");
    QTest::addColumn<bool>("N3Checked");
    QTest::addColumn<bool>("DefaultSize");  // else the size after the drag
    const bool Yes = true, No = false;
    QTest::newRow("start") << QStringList{} << No << No << No << Yes;
    QTest::newRow("N2 locks") << QStringList{"N2"} << Yes << Yes << No << Yes;
    QTest::newRow("N2 twice unlocks") << QStringList{"N2", "N2"} << No << No << No << Yes;
    QTest::newRow("N2 keeps a dragged size") << QStringList{"drag", "N2"} << Yes << Yes << No << No;
    QTest::newRow("N3 restores and locks") << QStringList{"drag", "N3"} << Yes << No << Yes << Yes;
    QTest::newRow("N3 twice unlocks, size kept") << QStringList{"drag", "N3", "N3"} << No << No << No << Yes;
    QTest::newRow("N2 then N3") << QStringList{"N2", "N3"} << Yes << Yes << Yes << Yes;
    QTest::newRow("N2, N3, N2") << QStringList{"N2", "N3", "N2"} << No << No << Yes << Yes;
    QTest::newRow("N3, N2, N2") << QStringList{"N3", "N2", "N2"} << No << No << Yes << Yes;
  }
  void menuLocksAndRestoresTheSize() {
    QFETCH(QStringList, Steps);
    QFETCH(bool, Fixed);
    QFETCH(bool, N2Checked);
    QFETCH(bool, N3Checked);
    QFETCH(bool, DefaultSize);
    const QSize StartSize = Form->size();
    const QSize Dragged = StartSize + QSize(140, 90);
    for (const QString& Step : Steps) {
      if (Step == QStringLiteral("drag"))
        Form->resize(Dragged);
      else
        Form->findChild<QAction*>(Step)->trigger();
    }
    auto* N2 = Form->findChild<QAction*>(QStringLiteral("N2"));
    auto* N3 = Form->findChild<QAction*>(QStringLiteral("N3"));
    QCOMPARE(N2->isChecked(), N2Checked);
    QCOMPARE(N3->isChecked(), N3Checked);
    QCOMPARE(Form->IsSizeFixed(), Fixed);
    QCOMPARE(Form->size(), DefaultSize ? StartSize : Dragged);
    if (Fixed) {
      QCOMPARE(Form->minimumSize(), Form->size());
      QCOMPARE(Form->maximumSize(), Form->size());
    } else {
      QCOMPARE(Form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
      QVERIFY(Form->minimumSize().width() < Form->width());
    }
    QCOMPARE(Form->centralWidget()->width(), Form->width());
  }

  void theGearMenu() {
    auto* Bar = Form->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    QCOMPARE(Bar->actions().size(), 1);
    QMenu* Gear = Bar->actions().front()->menu();
    QCOMPARE(Gear->title(), QStringLiteral("⚙"));
    QStringList Items;
    for (QAction* Item : Gear->actions()) Items << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
    QCOMPARE(Items, (QStringList{"Закрепить размер окна", "Размер окна по умолчанию", "-", "Выход"}));
    QVERIFY(QFontMetrics(Bar->font()).inFontUcs4(0x2699));  // a glyph, not a box
  }

  void maximizeWhileLockedGrowsTheKeypadAndRestoreLocksAgain() {
    Form->findChild<QAction*>(QStringLiteral("N2"))->trigger();
    const QSize Locked = Form->size();
    QPushButton* Seven = Form->Button(QStringLiteral("7"));
    const int LockedButtonWidth = Seven->width();
    Form->showMaximized();
    QTRY_VERIFY(Form->width() > Locked.width());
    QTRY_VERIFY(Seven->width() > LockedButtonWidth);
    Form->showNormal();
    QTRY_COMPARE(Form->size(), Locked);
    QCOMPARE(Form->maximumSize(), Locked);
    QVERIFY(Form->IsSizeFixed());
  }

  void exitClosesTheWindowEvenWithACalculationPending() {
    ClickKeys(QStringLiteral("7+5"));
    Form->findChild<QAction*>(QStringLiteral("N5"))->trigger();
    QVERIFY(!Form->isVisible());  // that the program then ends is checked end to end
  }

  void styleAppliesAndAMissingStyleIsReported() {
    qApp->setStyleSheet(QString());
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), true));
    const QString Applied = qApp->styleSheet();
    QVERIFY(Applied.contains(QStringLiteral("QPushButton")));

    const TNextWindow<QMessageBox> Answer([](QMessageBox* Box) {
      QCOMPARE(Box->text(), QStringLiteral("Style 'Windows11 Lilac' not found"));
      QCOMPARE(Box->icon(), QMessageBox::Critical);
      QCOMPARE(Box->standardButtons(), QMessageBox::Close);
      QCOMPARE(Box->buttons().front()->text(), QStringLiteral("Close"));
    });
    QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Windows11 Lilac"), true));
    QVERIFY(Answer.Came());
    QCOMPARE(qApp->styleSheet(), Applied);
    QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("../icons/kalkulyator"), false));
    QCOMPARE(qApp->styleSheet(), Applied);
  }
};

QTEST_MAIN(WindowTest)
#include "window_drawing_test.moc"
