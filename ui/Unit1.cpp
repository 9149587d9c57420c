// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "Announcer.h"
#include "ApplicationTitle.h"
#include "CentredPlacement.h"
#include "DisplayEdit.h"
#include "DisplayMenu.h"
#include "KeyboardMenu.h"
#include "LineEnding.h"
#include "MenuAccessible.h"
#include "SizeLock.h"
#include "WaylandDialogClose.h"
#include "WaylandDialogTitle.h"
#include "keys.h"
#include "ui_Unit1.h"

namespace {

// What a screen reader says for each key.
struct TKeyName {
  std::u16string_view Caption;
  const char* Name;
};
constexpr TKeyName KeyNames[] = {
    {u"0", "ноль"},     {u"1", "один"},      {u"2", "два"},   {u"3", "три"},
    {u"4", "четыре"},   {u"5", "пять"},      {u"6", "шесть"}, {u"7", "семь"},
    {u"8", "восемь"},   {u"9", "девять"},    {u"+", "плюс"},  {u"-", "минус"},
    {u"*", "умножить"}, {u"/", "разделить"}, {u"=", "равно"}, {u"C", "сбросить"},
};

QString AccessibleName(std::u16string_view Caption) {
  for (const TKeyName& Key : KeyNames)
    if (Key.Caption == Caption) return QString::fromUtf8(Key.Name);
  return QString::fromStdU16String(std::u16string(Caption));
}

// Which look a key gets from the style sheet.
const char* KeyRole(char16_t Caption) {
  if (IsOperatorKey(Caption)) return "operator";
  if (Caption == u'=') return "equals";
  if (Caption == u'C') return "clear";
  return "digit";
}

// A typed character that presses the key of its caption: a digit, an
// operator or "=".
bool PressesKeyOfItsCaption(char16_t C) { return IsDigitKey(C) || IsOperatorKey(C) || C == u'='; }

// A key the calculator itself takes (HandleKey) and no shortcut has: a
// digit, an operator or "=", Enter, Escape or Backspace, with no Ctrl, Alt
// or Meta.
bool IsCalculatorKey(const QKeyEvent* Event) {
  if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
      return true;
    default:
      break;
  }
  if (Event->text().size() != 1) return false;
  return PressesKeyOfItsCaption(Event->text().front().unicode());
}

constexpr int kWindowFontPixels = 13;
constexpr int kButtonFontPoints = 18;
constexpr int kPressShownMs = 100;
const QSize kButtonMinimumSize(40, 30);
const QSize kClientSize(300, 400);  // below the menu bar, in logical pixels
// Room left for a window manager's frame when the screen is too small for
// the default size.
const QSize kFrameAllowance(16, 48);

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

}  // namespace

TForm1::TForm1(const TFormatSettings& FormatSettings, QWidget* Parent)
    : QMainWindow(Parent), ui(std::make_unique<Ui::TForm1>()), FCalculator(*this, FormatSettings) {
  // The whole interface in one face, the menus and the message box (windows
  // of their own) included.
  QFont ApplicationFont = QApplication::font();
  ApplicationFont.setFamilies(FontFamilies());
  QApplication::setFont(ApplicationFont);
  // The keypad's order and the gear's place are fixed, and Russian reads
  // from left to right: Qt's -reverse does not apply.
  QApplication::setLayoutDirection(Qt::LeftToRight);
  TMenuAccessible::Install();
  ui->setupUi(this);
  // Designer keeps point sizes only; these fonts are given in pixels.
  QFont WindowFont = font();
  WindowFont.setFamilies(FontFamilies());
  WindowFont.setPixelSize(kWindowFontPixels);
  setFont(WindowFont);
  QFont DisplayFont = ui->edtDisplay->font();
  DisplayFont.setFamilies(FontFamilies());
  DisplayFont.setPixelSize(TDisplayEdit::LargestFontPixels);
  ui->edtDisplay->setFont(DisplayFont);
  ui->edtDisplay->installEventFilter(this);
  // Menus are windows of their own: they take the window's font too.
  ui->N1->setAttribute(Qt::WA_WindowPropagation);
  ui->N1->installEventFilter(this);
  // Qt gives the focus back when the menu closes without telling screen
  // readers, which would go on reading the closed menu's item.
  connect(
      ui->N1, &QMenu::aboutToHide, this,
      [] {
        if (QWidget* Focused = QApplication::focusWidget()) {
          QAccessibleEvent FocusBack(Focused, QAccessible::Focus);
          QAccessible::updateAccessibility(&FocusBack);
        }
      },
      Qt::QueuedConnection);

  N4 = ui->N1->actions().at(2);
  connect(ui->N5, &QAction::triggered, this, &TForm1::N5Click);
  // A checkable action flips its own mark before it reports the click; undo
  // that, so the handlers alone decide the marks.
  connect(ui->N2, &QAction::triggered, this, [this] {
    ui->N2->setChecked(!ui->N2->isChecked());
    N2Click();
  });
  connect(ui->N3, &QAction::triggered, this, [this] {
    ui->N3->setChecked(!ui->N3->isChecked());
    N3Click();
  });
  FDisplayMenu =
      new TDisplayMenu(this, ui->edtDisplay,
                       {ui->actCopy, ui->actPaste, ui->actSelectAll, ui->actCopyJournal, ui->actClearJournal},
                       FCalculator.Journal());
  connect(FDisplayMenu, &TDisplayMenu::RecallChosen, this, &TForm1::RecallResult);
  connect(ui->actCopy, &QAction::triggered, this, &TForm1::CopyDisplay);
  connect(ui->actPaste, &QAction::triggered, this, &TForm1::PasteText);
  connect(ui->actSelectAll, &QAction::triggered, ui->edtDisplay, &QLineEdit::selectAll);
  connect(ui->actCopyJournal, &QAction::triggered, this, &TForm1::CopyJournal);
  connect(ui->actClearJournal, &QAction::triggered, this, [this] { FCalculator.ClearJournal(); });
  connect(this, &TForm1::InputRefused, this, [] { QApplication::beep(); });

  FormCreate();
  FSizeLock = TSizeLock::Create(this);

  resize(StartSize());
  TCentredPlacement::Centre(this);
}

TForm1::~TForm1() = default;

QSize TForm1::DefaultSize() const { return kClientSize + QSize(0, ui->MainMenu1->sizeHint().height()); }

QSize TForm1::StartSize() const {
  const QScreen* Screen = screen();
  if (!Screen) return DefaultSize();
  return DefaultSize().boundedTo(Screen->availableGeometry().size() - kFrameAllowance);
}

void TForm1::FormCreate() {
  for (int i = 0; i < int(Buttons.size()); ++i) {
    auto* Btn = new QPushButton(ui->GridPanel1);
    ui->GridLayout1->addWidget(Btn, i / ButtonColumns, i % ButtonColumns);
    Btn->setText(QString::fromStdU16String(std::u16string(Buttons[i])));
    Btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The cells, not the style's idea of a button's width, size the keypad.
    Btn->setMinimumSize(kButtonMinimumSize);
    QFont ButtonFont = Btn->font();
    ButtonFont.setPointSize(kButtonFontPoints);
    Btn->setFont(ButtonFont);
    Btn->setProperty("keyRole", KeyRole(Buttons[i].front()));
    Btn->setAccessibleName(AccessibleName(Buttons[i]));
    Btn->installEventFilter(this);
    // A click leaves the keyboard focus where it is, on the display, whose
    // text changes screen readers then read out; Tab still reaches the keys.
    Btn->setFocusPolicy(Qt::TabFocus);
    connect(Btn, &QPushButton::clicked, this, &TForm1::ButtonClick);
  }
  for (int Row = 0; Row < int(Buttons.size()) / ButtonColumns; ++Row) ui->GridLayout1->setRowStretch(Row, 1);
  for (int Column = 0; Column < ButtonColumns; ++Column) ui->GridLayout1->setColumnStretch(Column, 1);
  FCalculator.FormCreate();
}

QPushButton* TForm1::Button(const QString& Caption) const {
  for (QPushButton* Btn : ui->GridPanel1->findChildren<QPushButton*>())
    if (Btn->text() == Caption) return Btn;
  return nullptr;
}

QString TForm1::DisplayedText() const { return ui->edtDisplay->text(); }

void TForm1::ButtonClick() {
  const auto* Btn = qobject_cast<const QPushButton*>(sender());
  if (!Btn) return;
  FMessageShown = false;
  FCalculator.ButtonClick(Btn->text().toStdU16String());
  // Screen readers echo a typed digit or operator themselves; anything else
  // (a click, Space or Enter on a key, "=", Escape) is told here: an
  // operator by its name, any other key by the number it leaves shown.
  if (FKeyEchoed || FMessageShown) return;
  TAnnouncer::Say(IsOperatorKey(Btn->text().front().unicode()) ? Btn->accessibleName() : DisplayedText());
}

std::u16string TForm1::DisplayText() const { return ui->edtDisplay->text().toStdU16String(); }

void TForm1::SetDisplayText(const std::u16string& Text) {
  // The line edit reports the new text to screen readers; what they say
  // aloud is told by ButtonClick and PasteText.
  ui->edtDisplay->ShowText(QString::fromStdU16String(Text), FCalculator.IsNewEntry()
                                                                ? TDisplayEdit::TKeptEnd::Start
                                                                : TDisplayEdit::TKeptEnd::End);
}

void TForm1::ShowMessage(const std::u16string& Msg) {
  // A dialog of the main window (the window manager keeps it above it), modal
  // for the whole application, and centred on the screen rather than on the
  // window. Qt would centre it by its size before the style sheet has been
  // applied, and the box sets its final size only as it is shown, so it is
  // centred here again whenever its size changes.
  QMessageBox Box(QMessageBox::NoIcon, ApplicationTitle(), QString::fromStdU16String(Msg), QMessageBox::Ok,
                  this);
  Box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Box.setAttribute(Qt::WA_WindowPropagation);
  Box.setWindowModality(Qt::ApplicationModal);
  TWaylandDialogTitle::Add(&Box);
  Box.ensurePolished();
  Box.adjustSize();
  TCentredPlacement::KeepCentred(&Box, screen());
  TWaylandDialogClose::Watch(&Box);
  FMessageShown = true;  // the box is read out instead of the display
  Box.exec();
}

void TForm1::PressButton(QPushButton* Btn, bool Echoed) {
  // The key works at once, so fast typing loses nothing; the button only
  // shows the press for a moment afterwards.
  FKeyEchoed = Echoed;
  Btn->click();
  FKeyEchoed = false;
  Btn->setDown(true);
  QTimer::singleShot(kPressShownMs, Btn, [Btn] { Btn->setDown(false); });
}

void TForm1::PasteText() {
  FMessageShown = false;
  if (!FCalculator.Paste(QGuiApplication::clipboard()->text().toStdU16String())) {
    emit InputRefused();
    return;
  }
  if (!FMessageShown) TAnnouncer::Say(DisplayedText());
}

void TForm1::CopyDisplay() {
  const QLineEdit* Display = ui->edtDisplay;
  QGuiApplication::clipboard()->setText(Display->hasSelectedText() ? Display->selectedText()
                                                                   : Display->text());
}

void TForm1::RecallResult(size_t Index) {
  // Heard as a pasted number is: the number, once.
  if (FCalculator.RecallResult(Index)) TAnnouncer::Say(DisplayedText());
}

void TForm1::StepThroughJournal(bool Older) {
  const QString Before = DisplayedText();
  if (!(Older ? FCalculator.RecallOlder() : FCalculator.RecallNewer())) {
    emit InputRefused();
    return;
  }
  // Up and Down in a line of text: screen readers read the line the caret
  // lands on themselves once the text has changed, so only a number shown
  // again unchanged is told here.
  if (DisplayedText() == Before) TAnnouncer::Say(DisplayedText());
}

void TForm1::CopyJournal() {
  QGuiApplication::clipboard()->setText(
      QString::fromStdU16String(FCalculator.Journal().Text(PlatformLineEnding)));
}

void TForm1::OpenGearMenu() {
  ui->MainMenu1->setActiveAction(ui->N1->menuAction());
  TKeyboardMenu::ChooseFirstItem(ui->N1);
}

bool TForm1::HandleKey(QKeyEvent* Event) {
  if (Event->matches(QKeySequence::Paste)) {
    PasteText();
    return true;
  }
  if (Event->matches(QKeySequence::Copy)) {
    CopyDisplay();
    return true;
  }
  if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;

  // F10 opens the gear menu, Shift+F10 the display's menu, as on Windows
  // and GNOME desktops.
  if (Event->key() == Qt::Key_F10) {
    if (Event->modifiers() & Qt::ShiftModifier)
      FDisplayMenu->Popup(ui->edtDisplay->inputMethodQuery(Qt::ImCursorRectangle).toRect().center(),
                          TDisplayMenu::TOpenedBy::Keyboard);
    else
      OpenGearMenu();
    return true;
  }
  if (Event->key() == Qt::Key_Backspace) {
    const QString Before = DisplayedText();
    FCalculator.Backspace();
    // The user hears the digit that went and what the display now holds
    // (the display reports only the digit it lost, never the whole old
    // number).
    const QString Left = DisplayedText();
    if (Left != Before)
      TAnnouncer::SayTakenBack(Before.startsWith(Left) ? Before.mid(Left.size()) : QString(), Left);
    return true;
  }
  // Up and Down step through the journal while the display has the focus;
  // elsewhere they keep their usual meaning.
  if ((Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down) &&
      !(Event->modifiers() & Qt::ShiftModifier) && ui->edtDisplay->hasFocus()) {
    StepThroughJournal(Event->key() == Qt::Key_Up);
    return true;
  }
  // There is no decimal key: a typed separator would silently vanish, so
  // the user hears that it was not taken.
  if (Event->text() == QStringLiteral(".") || Event->text() == QStringLiteral(",")) {
    emit InputRefused();
    return true;
  }
  QString Caption;
  bool Echoed = false;  // the key's own character, which screen readers echo
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    // Enter presses a focused key, as Space does; anywhere else it is "=".
    const auto* Focused = qobject_cast<const QPushButton*>(QApplication::focusWidget());
    Caption = Focused && Focused->parentWidget() == ui->GridPanel1 ? Focused->text() : QStringLiteral("=");
  } else if (Event->key() == Qt::Key_Escape) {
    Caption = QStringLiteral("C");
  } else if (Event->text().size() == 1) {
    const char16_t C = Event->text().front().unicode();
    if (PressesKeyOfItsCaption(C)) Caption = Event->text();
    Echoed = IsDigitKey(C) || IsOperatorKey(C);
  }
  QPushButton* Btn = Caption.isEmpty() ? nullptr : Button(Caption);
  if (!Btn) return false;
  PressButton(Btn, Echoed);
  return true;
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->N1) {
    // Escape leaves the gear menu altogether and gives the focus back,
    // rather than leaving the menu bar highlighted.
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
      ui->N1->hide();
      return true;
    }
    return QMainWindow::eventFilter(Watched, Event);
  }
  // Claimed before Qt looks for a shortcut: the display's own check and the
  // search of every action's shortcut would cost more than the key itself.
  if (Event->type() == QEvent::ShortcutOverride && IsCalculatorKey(static_cast<QKeyEvent*>(Event))) {
    Event->accept();
    return true;
  }
  if (Event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(Event))) return true;
  return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::keyPressEvent(QKeyEvent* Event) {
  if (!HandleKey(Event)) QMainWindow::keyPressEvent(Event);
}

void TForm1::SetSizeFixed(bool Fixed) {
  if (Fixed) {
    FixSize(isMaximized() || isFullScreen() ? normalGeometry().size() : size());
  } else {
    FSizeFixed = false;
    FSizeLock->SetLockedSize(QSize());
  }
}

void TForm1::FixSize(const QSize& Size) {
  FSizeFixed = true;
  FFixedSize = Size;
  FSizeLock->SetLockedSize(FFixedSize);
}

void TForm1::N2Click() {
  if (ui->N2->isChecked()) {
    SetSizeFixed(false);
    ui->N2->setChecked(false);
  } else {
    SetSizeFixed(true);
    ui->N2->setChecked(true);
  }
}

void TForm1::N3Click() {
  if (!ui->N3->isChecked()) {
    // The start size, scaled like the rest of the window, or as much of it
    // as the screen holds. A maximized window takes it once the window
    // manager has restored it.
    if (isMaximized() || isFullScreen()) showNormal();
    FixSize(StartSize());
    ui->N3->setChecked(true);
  } else {
    SetSizeFixed(false);
    ui->N3->setChecked(false);
  }
}

void TForm1::N5Click() { close(); }
