// SPDX-License-Identifier: MIT
// The keypad and the keyboard, on Qt's offscreen platform: clicks and keys
// drive the display, Enter and Space press the focused key, Backspace, the
// refused decimal separators, and where the focus stays.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "window_fixture.h"

class WindowKeysTest : public TWindowTest {
  Q_OBJECT

 private slots:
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

  void keyShowsTheButtonPressed() {
    QPushButton* Seven = Form->Button(QStringLiteral("7"));
    QTest::keyClick(Form.get(), Qt::Key_7);
    QVERIFY(Seven->isDown());
    QTRY_VERIFY(!Seven->isDown());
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
    // Wherever the focus is: on the display or on a key, which does not
    // pass the Backspace on to the window for a second time.
    for (QWidget* Focus : {static_cast<QWidget*>(Form->findChild<QLineEdit*>()),
                           static_cast<QWidget*>(Form->Button(QStringLiteral("5")))}) {
      Focus->setFocus();
      QTest::keyClick(Focus, Qt::Key_Escape);
      for (QChar Key : Keys)
        QTest::keyClick(QApplication::focusWidget(),
                        Key == u'<' ? Qt::Key_Backspace : Qt::Key(Key.unicode()));
      QCOMPARE(Form->DisplayedText(), Display);
    }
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

  // Up onto a result that is the number shown already (2 + 3 = leaves 5,
  // the journal's newest is 5) shows it and rings no bell: the bell says
  // that there is nothing (older) to step to, not that nothing changed on
  // screen. Down past the newest brings back what was shown, silently too.
  void steppingOntoTheNumberShownRingsNoBell() {
    auto* Display = Form->findChild<QLineEdit*>();
    Activate();
    Display->setFocus();
    QTRY_VERIFY(Display->hasFocus());
    ClickKeys(QStringLiteral("2+3="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("5"));
    QSignalSpy Refused(Form.get(), &TForm1::InputRefused);
    QTest::keyClick(Display, Qt::Key_Up);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("5"));
    QCOMPARE(Refused.count(), 0);
    QTest::keyClick(Display, Qt::Key_Down);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("5"));
    QCOMPARE(Refused.count(), 0);
    // The check can fail: nothing older than the only line rings it.
    QTest::keyClick(Display, Qt::Key_Up);
    QTest::keyClick(Display, Qt::Key_Up);
    QCOMPARE(Form->DisplayedText(), QStringLiteral("5"));
    QCOMPARE(Refused.count(), 1);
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
};

QTEST_MAIN(WindowKeysTest)
#include "window_keys_test.moc"
