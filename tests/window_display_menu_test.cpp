// SPDX-License-Identifier: MIT
// The display's clipboard and its own menu, on Qt's offscreen platform:
// copy and paste by keys and by the menu, the journal's submenu and Up and
// Down through it, and a paste of a million digits.
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "window_fixture.h"

class WindowDisplayMenuTest : public TWindowTest {
  Q_OBJECT

 private slots:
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
    // Both menus are the ones shown the first time: screen readers keep
    // what they learnt of a menu and its items.
    bool Seen = false;
    QPointer<QMenu> FirstMenu, FirstJournal;
    const auto JournalMenu = [Display, &Seen, &FirstMenu, &FirstJournal](const QString& Choose = QString()) {
      QStringList Items;
      QPointer<QMenu> Journal;
      const TNextWindow<QMenu> Menu([&](QMenu* Shown) {
        Journal = Shown->actions().last()->menu();
        if (!Journal || Shown->actions().last()->text() != QStringLiteral("Журнал")) return;
        if (Seen && (Shown != FirstMenu || Journal != FirstJournal)) Items << QStringLiteral("made anew");
        Seen = true;
        FirstMenu = Shown;
        FirstJournal = Journal;
        for (QAction* Item : Journal->actions())
          Items << (Item->isSeparator() ? QStringLiteral("-")
                                        : Item->text() + (Item->isEnabled() ? "" : " x"));
        for (QAction* Item : Journal->actions())
          if (!Choose.isEmpty() && Item->text() == Choose) Item->trigger();
      });
      emit Display->customContextMenuRequested(QPoint(10, 10));
      if (!Menu.Came()) Items << QStringLiteral("no menu");
      // Closed, the submenu holds no line that could recall one the journal
      // no longer has at that place.
      else if (Journal && !Journal->actions().isEmpty())
        Items << QStringLiteral("lines left after closing");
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
    // On a busy machine the focus came back a moment after the window was
    // seen active again, once the closed menu's events had been handled.
    QTRY_VERIFY(Display->hasFocus());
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

  void millionPastedDigits() {
    QGuiApplication::clipboard()->setText(QString(1'000'000, u'9'));
    QTest::keyClick(Form.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form->DisplayedText().size(), 1'000'000);
    Form->repaint();
    ClickKeys(QStringLiteral("+1="));
    QCOMPARE(Form->DisplayedText(), QStringLiteral("INF"));
  }
};

QTEST_MAIN(WindowDisplayMenuTest)
#include "window_display_menu_test.moc"
