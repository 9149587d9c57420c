// SPDX-License-Identifier: MIT
// The gear menu, on Qt's offscreen platform: its items, the size locked
// and restored, maximize while locked, and Exit.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "window_fixture.h"

class WindowGearMenuTest : public TWindowTest {
  Q_OBJECT

 private slots:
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
};

QTEST_MAIN(WindowGearMenuTest)
#include "window_gear_menu_test.moc"
