// SPDX-License-Identifier: MIT
// The display's clipboard and its own menu, on Qt's offscreen platform:
// copy and paste by keys and by the menu, the journal's submenu and Up and
// Down through it, and a paste of a million digits.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "JournalStore.h"
#include "KeyboardMenu.h"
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

  // Opened from the keyboard (Shift+F10, the Menu key) the menu starts on
  // its first item, so that screen readers have one to say; opened by the
  // mouse it starts on none, even a moment later.
  void displayMenuStartsOnItsFirstItemFromTheKeyboard_data() {
    QTest::addColumn<QString>("OpenedBy");
    QTest::addColumn<QString>("Chosen");
    QTest::newRow("Shift+F10") << "Shift+F10"
                               << "Копировать";
    QTest::newRow("the Menu key") << "Menu key"
                                  << "Копировать";
    QTest::newRow("a right click") << "right click"
                                   << "";
  }
  void displayMenuStartsOnItsFirstItemFromTheKeyboard() {
    QFETCH(QString, OpenedBy);
    QFETCH(QString, Chosen);
    auto* Display = Form->findChild<QLineEdit*>();
    Display->setFocus();
    QString Seen = QStringLiteral("no menu");
    {
      const TNextWindow<QMenu> Menu([&Seen](QMenu* Shown) {
        (void)QTest::qWaitFor([Shown] { return Shown->activeAction() != nullptr; }, 200);
        Seen = Shown->activeAction() ? Shown->activeAction()->text() : QString();
      });
      if (OpenedBy == QStringLiteral("Shift+F10")) {
        QTest::keyClick(Display, Qt::Key_F10, Qt::ShiftModifier);
      } else {
        // What the platform sends for the Menu key and for a right click.
        QContextMenuEvent Request(
            OpenedBy == QStringLiteral("Menu key") ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
            QPoint(10, 10), Display->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(Display, &Request);
      }
    }
    QCOMPARE(Seen, Chosen);
  }

  // The first item that can be chosen: separators, disabled and hidden
  // items are passed over.
  void keyboardStartSkipsWhatCannotBeChosen() {
    QMenu Menu(Form.get());
    Menu.addSeparator();
    Menu.addAction(QStringLiteral("Копировать"))->setEnabled(false);
    Menu.addAction(QStringLiteral("Выделить всё"))->setVisible(false);
    Menu.addAction(QStringLiteral("Вставить"));
    Menu.popup(QPoint(10, 10));
    TKeyboardMenu::ChooseFirstItem(&Menu);
    QVERIFY(Menu.activeAction());
    QCOMPARE(Menu.activeAction()->text(), QStringLiteral("Вставить"));
    Menu.close();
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

  // The journal kept in a folder of its own: what a restart finds, the
  // check item that turns keeping off and on (and is itself remembered),
  // and the line that says why it cannot be kept.
  void keptJournal() {
    QTemporaryDir Dir;
    const QString Folder = Dir.path() + QStringLiteral("/state/kalkulyator");
    const QString File = Folder + QStringLiteral("/journal.txt");
    auto Store = std::make_unique<TJournalStore>(Folder);
    const auto Restart = [&](const QString& In) {
      Form.reset();
      Store = std::make_unique<TJournalStore>(In);
      Form = std::make_unique<TForm1>(Comma, Store.get());
      Form->show();
      return QTest::qWaitForWindowExposed(Form.get());
    };
    const auto Items = [this] {
      QStringList Out;
      const TNextWindow<QMenu> Menu([&Out](QMenu* Shown) {
        for (QAction* Item : Shown->actions().last()->menu()->actions())
          if (Item->isVisible())
            Out << (Item->isSeparator()
                        ? QStringLiteral("-")
                        : Item->text() + (Item->isChecked() ? " v" : "") + (Item->isEnabled() ? "" : " x"));
      });
      emit Form->findChild<QLineEdit*>()->customContextMenuRequested(QPoint(10, 10));
      return Out;
    };
    const auto FileLines = [&File] {
      QFile Read(File);
      if (!Read.open(QIODevice::ReadOnly)) return QStringList{QStringLiteral("no file")};
      QList<QByteArray> Lines = Read.readAll().split('\n');
      if (Lines.takeFirst() != "kalkulyator journal 1" || Lines.takeLast() != "")
        return QStringList{QStringLiteral("no header or no end")};
      QStringList Out;
      for (const QByteArray& Line : Lines) Out << QString::fromUtf8(Line.mid(25));  // after the time
      return Out;
    };
    QVERIFY(Restart(Folder));
    QCOMPARE(Items(), (QStringList{"Журнал пуст x", "-", "Сохранять журнал v"}));
    ClickKeys(QStringLiteral("2+3="));
    QCOMPARE(FileLines(), QStringList{"2 + 3 = 5"});
    // Readable by its owner alone: nothing for the group or others.
    QCOMPARE(int(QFile::permissions(File) & 0x0077), 0);

    QVERIFY(Restart(Folder));
    QCOMPARE(Items(), (QStringList{"2 + 3 = 5", "-", "Копировать журнал", "Очистить журнал", "-",
                                   "Сохранять журнал v"}));
    auto* Keep = Form->findChild<QAction*>(QStringLiteral("actKeepJournal"));
    Keep->trigger();  // off
    QVERIFY(!Keep->isChecked());
    QCOMPARE(FileLines(), QStringList{"no file"});
    ClickKeys(QStringLiteral("4*5="));
    QCOMPARE(FileLines(), QStringList{"no file"});
    QVERIFY(Restart(Folder));  // remembered: still off, and nothing read
    QCOMPARE(Items(), (QStringList{"Журнал пуст x", "-", "Сохранять журнал"}));
    ClickKeys(QStringLiteral("6*7="));
    Form->findChild<QAction*>(QStringLiteral("actKeepJournal"))->trigger();  // on: this run's lines written
    QCOMPARE(FileLines(), QStringList{"6 * 7 = 42"});
    Form->findChild<QAction*>(QStringLiteral("actClearJournal"))->trigger();
    QCOMPARE(FileLines(), QStringList{"no file"});
    QVERIFY(Restart(Folder));
    QCOMPARE(Items(), (QStringList{"Журнал пуст x", "-", "Сохранять журнал v"}));

    // A folder that cannot be made (a file is in its way): the journal
    // works on in memory and its menu says why, greyed out.
    QFile InTheWay(Dir.path() + QStringLiteral("/file"));
    QVERIFY(InTheWay.open(QIODevice::WriteOnly));
    InTheWay.close();
    QVERIFY(Restart(InTheWay.fileName() + QStringLiteral("/kalkulyator")));
    ClickKeys(QStringLiteral("1+1="));
    QCOMPARE(Items(), (QStringList{"1 + 1 = 2", "-", "Копировать журнал", "Очистить журнал", "-",
                                   "Сохранять журнал v", "Журнал не сохраняется x"}));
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
