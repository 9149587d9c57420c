// SPDX-License-Identifier: MIT
// The window as it starts, on Qt's offscreen platform: the keypad's layout
// and how it grows, right to left, the keys' names for screen readers, the
// style and the face, and the title the program takes from its file name.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <algorithm>

#include "ApplicationTitle.h"
#include "window_fixture.h"

class WindowStartTest : public TWindowTest {
  Q_OBJECT

 private slots:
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

  // Segoe UI where it is installed (Windows), else DejaVu Sans: the window,
  // its display, its keys and the application's font (the menus', the
  // message box's) resolve to that face.
  void drawsInSegoeUiOrDejaVuSans() {
    const QString Face = QFontDatabase::hasFamily(QStringLiteral("Segoe UI")) ? QStringLiteral("Segoe UI")
                                                                              : QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::hasFamily(Face)) QSKIP("neither Segoe UI nor DejaVu Sans is installed");
    QCOMPARE(QFontInfo(Form->font()).family(), Face);
    QCOMPARE(QFontInfo(Form->findChild<QLineEdit*>()->font()).family(), Face);
    QCOMPARE(QFontInfo(Form->Button(QStringLiteral("7"))->font()).family(), Face);
    QCOMPARE(QFontInfo(QApplication::font()).family(), Face);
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

  void everyKeyHasARussianNameForScreenReaders() {
    QSet<QString> Names;
    for (QPushButton* Btn : Form->findChildren<QPushButton*>()) Names << Btn->accessibleName();
    QCOMPARE(Names.size(), 16);
    QCOMPARE(Form->Button(QStringLiteral("/"))->accessibleName(), QStringLiteral("разделить"));
    QCOMPARE(Form->Button(QStringLiteral("+"))->accessibleName(), QStringLiteral("плюс"));
    QCOMPARE(Form->Button(QStringLiteral("C"))->accessibleName(), QStringLiteral("сбросить"));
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

  // The high-contrast style changes colours only: every widget of the
  // window keeps its place and size, and so does the window's least size;
  // so do the display's text, each item of the menus (the gear menu, the
  // display's menu and its journal) and a message's text.
  void highContrastMovesNothing() {
    QMessageBox Box(QMessageBox::NoIcon, QStringLiteral("kalkulyator"), QStringLiteral("Деление на ноль!"),
                    QMessageBox::Ok, Form.get());
    Box.show();
    const auto Geometries = [this, &Box] {
      QList<QRect> Places{QRect(QPoint(), Form->minimumSizeHint()),
                          Form->findChild<QLineEdit*>()->inputMethodQuery(Qt::ImCursorRectangle).toRect()};
      for (const QWidget* Child : Form->findChildren<QWidget*>())
        if (Child->isVisible() && Child->window() == Form.get())
          Places << QRect(Child->mapTo(Form.get(), QPoint()), Child->size());
      for (QMenuBar* Bar : Form->findChildren<QMenuBar*>())
        for (QAction* Action : Bar->actions()) Places << Bar->actionGeometry(Action);
      for (QMenu* Menu : Form->findChildren<QMenu*>()) {
        Places << QRect(QPoint(), Menu->sizeHint());
        for (QAction* Action : Menu->actions()) Places << Menu->actionGeometry(Action);
      }
      // Where a checked item's mark is drawn: the ink left of its text.
      QMenu* Gear = Form->findChild<QMenuBar*>()->actions().front()->menu();
      const QList<QAction*> Items = Gear->actions();
      QAction* Checkable = *std::find_if(Items.begin(), Items.end(),
                                         [](const QAction* Action) { return Action->isCheckable(); });
      const bool WasChecked = Checkable->isChecked();
      Checkable->setChecked(true);
      const QImage Picture = Gear->grab().toImage();
      Checkable->setChecked(WasChecked);
      const QRect Item = Gear->actionGeometry(Checkable);
      const auto At = [&Picture](int x, int y) {
        return Picture.pixel((QPointF(x, y) * Picture.devicePixelRatio()).toPoint());
      };
      QRect Mark;
      for (int y = Item.top(); y <= Item.bottom(); ++y)
        for (int x = Item.left(); x < Item.left() + 24; ++x)
          if (At(x, y) != At(Item.right() - 1, y)) Mark |= QRect(x, y, 1, 1);
      Places << Mark;
      // The message's text; its button is drawn with the keys' wider edge,
      // and is as large at least.
      Box.adjustSize();
      const QWidget* Label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      Places << QRect(Label->mapTo(&Box, QPoint()), Label->sizeHint());
      return Places;
    };
    const QWidget* Ok = Box.buttons().front();
    const QList<QRect> Purple = Geometries();
    const QSize OkPurple = Ok->sizeHint();
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("High Contrast"), false));
    const QString HighContrast = qApp->styleSheet();
    QCoreApplication::processEvents();
    const QList<QRect> Contrast = Geometries();
    const QSize OkContrast = Ok->sizeHint();
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), false));
    QVERIFY(HighContrast.contains(QStringLiteral("palette(button-text)")));
    QCOMPARE(Contrast, Purple);
    QVERIFY(OkContrast.width() >= OkPurple.width() && OkContrast.height() >= OkPurple.height());
  }

  // While the system's high contrast is on, new colours of the system's
  // (another contrast theme) are drawn at once: the sheet takes them, a
  // message box framed in the text's colour.
  void highContrastTakesTheSystemsNewColours() {
    class TOn : public THighContrast {
     public:
      TOn() { SetOn(true); }
    };
    QColor Face, Edge;
    {
      const TStyleManager Style(QStringLiteral("Windows10 Purple"), std::make_unique<TOn>());
      QPalette Theirs;  // yellow on navy
      for (const QPalette::ColorRole Role : {QPalette::Window, QPalette::Base, QPalette::Button})
        Theirs.setColor(Role, QColor(0x00, 0x00, 0x80));
      for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Theirs.setColor(Role, QColor(0xff, 0xff, 0x00));
      const QColor Elsewhere(0xff, 0x00, 0x00);  // a system's own colour for the inactive window's texts
      Theirs.setColor(QPalette::Inactive, QPalette::ButtonText, Elsewhere);
      Theirs.setColor(QPalette::Highlight, QColor(0x00, 0xff, 0xff));
      Theirs.setColor(QPalette::HighlightedText, QColor(0x00, 0x00, 0x00));
      // Set once for the new colours, not once for each widget told of them.
      struct TCount : QObject {
        int Sheets = 0;
        bool eventFilter(QObject*, QEvent* Event) override {
          Sheets += Event->type() == QEvent::StyleChange;
          return false;
        }
      } Count;
      Form->Button(QStringLiteral("5"))->installEventFilter(&Count);
      QApplication::setPalette(Theirs);
      QCoreApplication::processEvents();
      Form->Button(QStringLiteral("5"))->removeEventFilter(&Count);
      QVERIFY2(Count.Sheets < 10,
               qPrintable(QString::number(Count.Sheets)));  // a few, not a few for each widget
      const QImage Key = Form->Button(QStringLiteral("5"))->grab().toImage();
      Face = Key.pixelColor(Key.width() / 5, Key.height() / 3);  // clear of the caption and the edge
      QMessageBox Box(QMessageBox::NoIcon, QString(), QStringLiteral("Деление на ноль!"), QMessageBox::Ok,
                      Form.get());
      Box.show();
      const QImage Message = Box.grab().toImage();
      Edge = Message.pixelColor(0, Message.height() / 2);  // framed in the text's colour
      // The gear menu's chosen item: the highlighted text's colour on the
      // highlight, and not the menu's own text colour.
      QMenu* Gear = Form->findChild<QMenuBar*>()->actions().front()->menu();
      Gear->popup(Form->mapToGlobal(QPoint()));
      QVERIFY(QTest::qWaitForWindowExposed(Gear));
      Gear->setActiveAction(Gear->actions().front());
      const QImage Menu = Gear->grab().toImage();
      const QRect Chosen = Gear->actionGeometry(Gear->actions().front());
      QSet<QRgb> Colours;
      for (int y = Chosen.top(); y <= Chosen.bottom(); ++y)
        for (int x = Chosen.left(); x <= Chosen.right(); ++x)
          Colours << Menu.pixel((QPointF(x, y) * Menu.devicePixelRatio()).toPoint());
      Gear->close();
      QVERIFY(Colours.contains(QColor(0x00, 0x00, 0x00).rgb()));
      QVERIFY(!Colours.contains(QColor(0xff, 0xff, 0x00).rgb()));
      // Another window active: a key's caption keeps its edge's colour.
      QWidget Other;
      Other.show();
      Other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&Other));
      const QImage Inactive = Form->Button(QStringLiteral("5"))->grab().toImage();
      for (int y = 0; y < Inactive.height(); ++y)
        for (int x = 0; x < Inactive.width(); ++x) QVERIFY(Inactive.pixelColor(x, y) != Elsewhere);
    }
    QApplication::setPalette(QPalette());
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), false));
    QCOMPARE(Face, QColor(0x00, 0x00, 0x80));
    QCOMPARE(Edge, QColor(0xff, 0xff, 0x00));
  }

  // High contrast turned off gives back the palette it found: what the
  // purple sheet leaves to the palette is drawn as before.
  void highContrastOffGivesBackThePalette() {
    class TSwitch : public THighContrast {
     public:
      void Turn(bool On) { SetOn(On); }
    };
    const QPalette Before = QApplication::palette();
    auto Switch = std::make_unique<TSwitch>();
    TSwitch* Contrast = Switch.get();
    const TStyleManager Style(QStringLiteral("Windows10 Purple"), std::move(Switch));
    for (int Round = 0; Round < 2; ++Round) {
      Contrast->Turn(true);
      QVERIFY(QApplication::palette() != Before);  // black on white
      Contrast->Turn(false);
      QCOMPARE(QApplication::palette(), Before);
    }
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

QTEST_MAIN(WindowStartTest)
#include "window_start_test.moc"
