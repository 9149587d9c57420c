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
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ApplicationTitle.h"
#include "StyleManager.h"
#include "Unit1.h"

namespace {

// Passed to each form that init makes, so that expected texts such as "0,125" do not depend on the
// locale of the machine.
const TFormatSettings Comma{u','};

// Answers the next modal message box once it is up: hands it to Check and
// presses its first button. Returns a flag that tells whether it came.
std::shared_ptr<bool> AnswerNextMessageBox(std::function<void(QMessageBox*)> Check) {
  // Shared between the caller and the timer's lambda, which may still run after this function has
  // returned.
  auto Came = std::make_shared<bool>(false);
  // The application owns the timer, so one whose box never comes is still deleted at the end.
  auto* Poll = new QTimer(qApp);
  QObject::connect(Poll, &QTimer::timeout, Poll, [Poll, Came, Check] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // No box yet: the next tick, 10 ms later, looks again.
    if (!Box) return;
    *Came = true;
    // A failed QCOMPARE inside Check returns from Check alone, so the click below still closes the
    // box and the test does not hang.
    Check(Box);
    Box->buttons().front()->click();
    // This runs inside the timer's own timeout signal, so deletion has to wait for the event loop.
    Poll->deleteLater();
  });
  Poll->start(10);
  return Came;
}

}  // namespace

// Each private slot is one test. Where a slot of the same name ending in _data exists, the test
// runs once for each of its rows, and init and cleanup run around every row, so no row sees the
// display or menu state another one left.
class WindowTest : public QObject {
  Q_OBJECT

 private:
  // Set by init and destroyed by cleanup, so it is valid only while a test runs.
  std::unique_ptr<TForm1> Form;

  // Presses one button per character, found by its caption. A missing button records a failure and
  // leaves this helper, not the test that called it.
  void ClickKeys(const QString& Keys) {
    for (QChar Key : Keys) {
      QPushButton* Btn = Form->Button(Key);
      QVERIFY2(Btn, qPrintable(QStringLiteral("no button %1").arg(Key)));
      QTest::mouseClick(Btn, Qt::LeftButton);
    }
  }

 private slots:
  void initTestCase() {
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), false));
    // Tests close and destroy their window; without this, Qt could ask the application to quit
    // while later tests still have to run.
    QApplication::setQuitOnLastWindowClosed(false);
  }

  void init() {
    Form = std::make_unique<TForm1>(Comma);
    Form->show();
    // Waits until the window is really up, since the tests read laid-out sizes and send it keys
    // and clicks.
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }
  void cleanup() { Form.reset(); }

  void startsWithZeroAndTheKeypadInGridOrder() {
    QCOMPARE(Form->DisplayedText(), QStringLiteral("0"));
    auto* Grid = Form->findChild<QGridLayout*>(QStringLiteral("GridLayout1"));
    QVERIFY(Grid);
    // One string per grid row, one character per column: Rows[3][1] is "C", so that button must
    // sit at row 3, column 1.
    const QStringList Rows = {QStringLiteral("789/"), QStringLiteral("456*"), QStringLiteral("123-"),
                              QStringLiteral("0C=+")};
    for (int Row = 0; Row < 4; ++Row)
      for (int Column = 0; Column < 4; ++Column) {
        auto* Btn = qobject_cast<QPushButton*>(Grid->itemAtPosition(Row, Column)->widget());
        QVERIFY(Btn);
        QCOMPARE(Btn->text(), QString(Rows[Row][Column]));
        QCOMPARE(Btn->font().pointSize(), 18);
      }
    // With the 16 grid cells checked above, this rules out any push button outside the grid.
    QCOMPARE(Form->findChildren<QPushButton*>().size(), 16);
    QCOMPARE(Form->windowTitle(), QStringLiteral("Калькулятор"));
    QCOMPARE(Form->centralWidget()->size(), QSize(300, 400));
    auto* Display = Form->findChild<QLineEdit*>(QStringLiteral("edtDisplay"));
    QVERIFY(Display->isReadOnly());
    QCOMPARE(Display->height(), 53);
    // QFont gives -1 for the unit a size was not set in, so this font must be asked in pixels and
    // the button font in points.
    QCOMPARE(Display->font().pixelSize(), 32);
  }

  void clicksDriveTheDisplay_data() {
    QTest::addColumn<QString>("Keys");
    QTest::addColumn<QString>("Display");
    QTest::newRow("digits") << "000123"
                            << "123";
    // The second "=" takes the shown 5 as the right operand and keeps 2 as the left one: 2+3=5,
    // then 2+5=7, not 5+3=8.
    QTest::newRow("sum, repeated") << "2+3=="
                                   << "7";
    // An operator after "=" goes on from the result: 2+3=5, then 5*4=20.
    QTest::newRow("operator after =") << "2+3=*4="
                                      << "20";
    QTest::newRow("comma locale") << "1/8="
                                  << "0,125";
    // "C" drops the pending 5+ as well as the display; otherwise the result would be 8.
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

  void divisionByZeroShowsTheMessageAndChangesNothing() {
    ClickKeys(QStringLiteral("5/0"));
    // Has to be set up before "=" is clicked, because that click does not return until the box is
    // closed.
    const auto Came = AnswerNextMessageBox([](QMessageBox* Box) {
      QCOMPARE(Box->text(), QStringLiteral("Деление на ноль!"));
      QCOMPARE(Box->windowTitle(), ApplicationTitle());
      QCOMPARE(Box->icon(), QMessageBox::NoIcon);
      QCOMPARE(Box->standardButtons(), QMessageBox::Ok);
    });
    ClickKeys(QStringLiteral("="));
    QVERIFY(*Came);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("0"));
    // The 5 and the division are still pending after the error, so typing 2 gives 5/2=2,5.
    ClickKeys(QStringLiteral("2="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("2,5"));
  }

  void keyboardPressesTheButtons_data() {
    QTest::addColumn<QList<int>>("Keys");
    // Runs parallel to Keys: entry i holds the modifiers for key i, so both lists in a row need
    // the same length.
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
    // The letter C must not act as the "C" button: if it cleared, the display would show 0 instead
    // of 4.
    QTest::newRow("letters do nothing")
        << QList<int>{Qt::Key_4, Qt::Key_A, Qt::Key_C} << QList<int>{None, None, None} << "4";
  }
  void keyboardPressesTheButtons() {
    QFETCH(QList<int>, Keys);
    QFETCH(QList<int>, Modifiers);
    QFETCH(QString, Display);
    // Wherever the focus is: on the display or on a button.
    for (QWidget* Focus : {static_cast<QWidget*>(Form->findChild<QLineEdit*>()),
                           static_cast<QWidget*>(Form->Button(QStringLiteral("5")))}) {
      Focus->setFocus();
      // Both passes share one form, so the result of the first is cleared before the keys are sent
      // again.
      QTest::keyClick(Focus, Qt::Key_Escape);
      // Each key goes to whatever has the focus at that moment, as real typing does, so a key
      // press that moves the focus is followed.
      for (int i = 0; i < Keys.size(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(Keys[i]), Qt::KeyboardModifiers(Modifiers[i]));
      QCOMPARE(Form->DisplayedText(), Display);
    }
  }

  void everyKeyHasARussianNameForScreenReaders() {
    // Equal names collapse in a set, so a size of 16 means that no two buttons share a name.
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
    // The button is still down although keyClick has already sent the release. QTRY_VERIFY then
    // runs the event loop until it comes up, or fails at its timeout.
    QVERIFY(Seven->isDown());
    QTRY_VERIFY(!Seven->isDown());
  }

  void pasteAndCopy() {
    QClipboard* Clipboard = QGuiApplication::clipboard();
    // Pasted text works as key presses with the spaces skipped, so this calculates 12+3.
    Clipboard->setText(QStringLiteral("12 + 3 ="));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("15"));

    // One character that is no key rejects the whole text: "12a" does not even type its 12. A
    // comma and a line break count as such characters.
    for (const QString& NotKeys : {QStringLiteral("12a"), QStringLiteral("1,5"), QStringLiteral("7\n")}) {
      Clipboard->setText(NotKeys);
      QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(Form->DisplayedText(), QStringLiteral("15"));
    }

    // Emptied first, so that the text found below can only come from the copy.
    Clipboard->clear();
    QTest::keyClick(Form.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard->text(), QStringLiteral("15"));

    // Selected text in the display copies as in any line edit.
    auto* Display = Form->findChild<QLineEdit*>();
    Display->setFocus();
    // Selects the "1" of "15"; copying the whole display here would give "15".
    Display->setSelection(0, 1);
    QTest::keyClick(Display, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Clipboard->text(), QStringLiteral("1"));
  }

  void millionPastedDigits() {
    QGuiApplication::clipboard()->setText(QString(1'000'000, u'9'));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form->DisplayedText().size(), 1'000'000);
    QTest::keyClick(Form.get(), Qt::Key_9);  // typing goes on
    QCOMPARE(Form->DisplayedText().size(), 1'000'001);
    Form->repaint();
    // A number of 1,000,001 nines is too large for floating point, so the sum shows as INF.
    ClickKeys(QStringLiteral("+1="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("INF"));
  }

  void enlargingTheWindowEnlargesTheButtons() {
    QPushButton* Seven = Form->Button(QStringLiteral("7"));
    const QSize Before = Seven->size();
    Form->resize(Form->width() * 2, Form->height() * 2);
    // Asks for more than one and a half times the size, not exactly double, because parts such as
    // the display keep their height. The layout follows in later events, hence the retry.
    QTRY_VERIFY(Seven->width() > Before.width() * 3 / 2 && Seven->height() > Before.height() * 3 / 2);
    QCOMPARE(Seven->font().pointSize(), 18);
    QCOMPARE(Form->findChild<QLineEdit*>()->height(), 53);
  }

  // The title is the file name up to its first dot, with the first letter kept as it is and the
  // rest in lower case: "KALK.EXE" gives "Kalk", while "my.calc.v2" gives "my".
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
    // The item toggled last decides the lock: unchecking N2 unlocks the window although N3 stays
    // checked.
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
    // Differs from the start size in both directions, so a restored size cannot be mistaken for a
    // kept one.
    const QSize Dragged = StartSize + QSize(140, 90);
    for (const QString& Step : Steps) {
      // In the rows a drag comes before any lock; afterwards the equal minimum and maximum would
      // hold resize back.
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
      // QWIDGETSIZE_MAX is Qt's default maximum, which means no limit.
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
    // A separator is written as "-", so its place in the menu is checked along with the texts.
    for (QAction* Item : Gear->actions()) Items << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
    // The parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(Items, (QStringList{"Закрепить размер окна", "Размер окна по умолчанию", "-", "Выход"}));
    QVERIFY(QFontMetrics(Bar->font()).inFontUcs4(0x2699));  // a glyph, not a box
  }

  void maximizeWhileLockedGrowsTheKeypadAndRestoreLocksAgain() {
    Form->findChild<QAction*>(QStringLiteral("N2"))->trigger();
    const QSize Locked = Form->size();
    QPushButton* Seven = Form->Button(QStringLiteral("7"));
    const int LockedButtonWidth = Seven->width();
    Form->showMaximized();
    // A locked window can still be maximized, so its size limits must give way for that time. The
    // change arrives through events, hence the retries.
    QTRY_VERIFY(Form->width() > Locked.width());
    QTRY_VERIFY(Seven->width() > LockedButtonWidth);
    Form->showNormal();
    QTRY_COMPARE(Form->size(), Locked);
    // The size alone would also match an unlocked window; the maximum shows that the limits are
    // back.
    QCOMPARE(Form->maximumSize(), Locked);
    QVERIFY(Form->IsSizeFixed());
  }

  void exitClosesTheWindowEvenWithACalculationPending() {
    ClickKeys(QStringLiteral("7+5"));
    // Nothing here answers a message box, so a question before closing would hold the test up.
    Form->findChild<QAction*>(QStringLiteral("N5"))->trigger();
    QVERIFY(!Form->isVisible());  // that the program then ends is checked end to end
  }

  void styleAppliesAndAMissingStyleIsReported() {
    // initTestCase has already applied this style; clearing it shows that the call below sets the
    // sheet itself.
    qApp->setStyleSheet(QString());
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), true));
    const QString Applied = qApp->styleSheet();
    QVERIFY(Applied.contains(QStringLiteral("QPushButton")));

    const auto Came = AnswerNextMessageBox([](QMessageBox* Box) {
      QCOMPARE(Box->text(), QStringLiteral("Style 'Windows11 Lilac' not found"));
      QCOMPARE(Box->icon(), QMessageBox::Critical);
      QCOMPARE(Box->standardButtons(), QMessageBox::Close);
      QCOMPARE(Box->buttons().front()->text(), QStringLiteral("Close"));
    });
    // With true a missing style brings up the box and the call returns false; the sheet in use
    // stays as it was.
    QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Windows11 Lilac"), true));
    QVERIFY(*Came);
    QCOMPARE(qApp->styleSheet(), Applied);
    // A relative path is not accepted as a style name. With false the failure is told by the
    // return value, with no box to answer.
    QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("../icons/kalkulyator"), false));
    QCOMPARE(qApp->styleSheet(), Applied);
  }
};

// Supplies main, which creates the application and runs the slots in the order they are declared.
// The .moc include after it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
