// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "CentredPlacement.h"
#include "Clipboard.h"
#include "DisplayEdit.h"
#include "DisplayMenu.h"
#include "InterfaceFont.h"
#include "JournalStore.h"
#include "KeyButton.h"
#include "KeyMap.h"
#include "KeyboardMenu.h"
#include "LineEnding.h"
#include "MenuAccessible.h"
#include "MessageBox.h"
#include "Speech.h"
#include "WindowSize.h"
#include "keys.h"
#include "ui_Unit1.h"

namespace {

// Which look a key gets from the style sheet.
const char* KeyRole(char16_t Caption) {
  // The tests run in this order and whatever passes none of them is a digit: u'7' is no operator,
  // not '=' and not 'C', so it gets "digit", as would a decimal separator unless IsOperatorKey
  // claims it.
  if (IsOperatorKey(Caption)) return "operator";
  if (Caption == u'=') return "equals";
  if (Caption == u'C') return "clear";
  return "digit";
}

constexpr int kPressShownMs = 100;
const QSize kButtonMinimumSize(40, 30);

}  // namespace

// FCalculator receives *this as its host while the widgets do not exist yet. SetDisplayText and
// DisplayText go through ui->edtDisplay, so the calculator must not call them before setupUi has
// run.
TForm1::TForm1(const TFormatSettings& FormatSettings, TJournalStore* Journal, QWidget* Parent)
    : QMainWindow(Parent), ui(std::make_unique<Ui::TForm1>()), FCalculator(*this, FormatSettings) {
  TInterfaceFont::UseForApplication();
  // The keypad's order and the gear's place are fixed, and Russian reads
  // from left to right: Qt's -reverse does not apply.
  QApplication::setLayoutDirection(Qt::LeftToRight);
  // Qt keeps the accessible interface it first makes for an object, so the factory has to be in
  // place before setupUi creates the menus.
  TMenuAccessible::Install();
  ui->setupUi(this);
  TInterfaceFont::UseForWindow(this, ui->edtDisplay);
  // The display's keys now pass through eventFilter first, so HandleKey decides on them before the
  // line edit can.
  ui->edtDisplay->installEventFilter(this);
  // Menus are windows of their own: they take the window's font too.
  ui->N1->setAttribute(Qt::WA_WindowPropagation);
  ui->N1->installEventFilter(this);
  TSpeech::TellFocusAfterClosing(ui->N1);

  connect(ui->N5, &QAction::triggered, this, &TForm1::N5Click);
  // A checkable action flips its own mark before it reports the click; undo
  // that, so the handlers alone decide the marks.
  connect(ui->N2, &QAction::triggered, this, [this] {
    // With the mark off, a click turns it on, this line turns it off again, and N2Click then sees
    // "off", locks the size and sets the mark. setChecked does not emit triggered, so there is no
    // loop.
    ui->N2->setChecked(!ui->N2->isChecked());
    N2Click();
  });
  connect(ui->N3, &QAction::triggered, this, [this] {
    ui->N3->setChecked(!ui->N3->isChecked());
    N3Click();
  });
  FDisplayMenu = new TDisplayMenu(this, ui->edtDisplay,
                                  {ui->actCopy, ui->actPaste, ui->actSelectAll, ui->actCopyJournal,
                                   ui->actClearJournal, ui->actKeepJournal, ui->actJournalTrouble},
                                  FCalculator.Journal());
  connect(FDisplayMenu, &TDisplayMenu::RecallChosen, this, &TForm1::RecallResult);
  connect(ui->actCopy, &QAction::triggered, this, &TForm1::CopyDisplay);
  connect(ui->actPaste, &QAction::triggered, this, [this] { PasteText(true); });
  connect(ui->actSelectAll, &QAction::triggered, ui->edtDisplay, &QLineEdit::selectAll);
  connect(ui->actCopyJournal, &QAction::triggered, this, &TForm1::CopyJournal);
  connect(ui->actClearJournal, &QAction::triggered, this, &TForm1::ClearJournal);
  // Needs the actions made by setupUi, and puts the saved lines back before FormCreate starts the
  // calculator.
  KeepJournal(Journal);
  connect(this, &TForm1::InputRefused, this, [] { QApplication::beep(); });

  FormCreate();
  // Comes after setupUi because the start size includes the menu bar's height: a bar 24 pixels
  // high gives 300 by 424 where the screen has room. IsSizeFixed may not be called before this.
  FWindowSize = std::make_unique<TWindowSize>(this, ui->MainMenu1);

  resize(FWindowSize->StartSize());
  TCentredPlacement::Centre(this);
}

// Defined here because the header only forward-declares Ui::TForm1 and TWindowSize, and unique_ptr
// needs the complete types to delete them.
TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  for (int i = 0; i < int(Buttons.size()); ++i) {
    auto* Btn = new TKeyButton(ui->GridPanel1);
    // Buttons is laid out row by row: with four columns, index 6 lands in row 1, column 2.
    ui->GridLayout1->addWidget(Btn, i / ButtonColumns, i % ButtonColumns);
    Btn->setText(QString::fromStdU16String(std::u16string(Buttons[i])));
    Btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The cells, not the style's idea of a button's width, size the keypad.
    Btn->setMinimumSize(kButtonMinimumSize);
    TInterfaceFont::UseForKey(Btn);
    // Style sheet selectors on a property are evaluated when the widget is polished, so the role
    // is set before the button is shown. front() requires that no caption is empty.
    Btn->setProperty("keyRole", KeyRole(Buttons[i].front()));
    Btn->setAccessibleName(TSpeech::KeyName(Btn->text()));
    Btn->installEventFilter(this);
    // A click leaves the keyboard focus where it is, on the display, whose
    // text changes screen readers then read out; Tab still reaches the keys.
    Btn->setFocusPolicy(Qt::TabFocus);
    connect(Btn, &QPushButton::clicked, this, &TForm1::ButtonClick);
  }
  // Equal stretch makes the cells grow alike. The division counts full rows only, so Buttons has
  // to fill its last row: 20 buttons in 4 columns give 5 rows.
  for (int Row = 0; Row < int(Buttons.size()) / ButtonColumns; ++Row) ui->GridLayout1->setRowStretch(Row, 1);
  for (int Column = 0; Column < ButtonColumns; ++Column) ui->GridLayout1->setColumnStretch(Column, 1);
  FCalculator.FormCreate();
}

QPushButton* TForm1::Button(const QString& Caption) const {
  // The caption must match exactly. HandleKey relies on the null result to let a key without a
  // button go on to Qt.
  for (QPushButton* Btn : ui->GridPanel1->findChildren<QPushButton*>())
    if (Btn->text() == Caption) return Btn;
  return nullptr;
}

QString TForm1::DisplayedText() const { return ui->edtDisplay->text(); }

bool TForm1::IsSizeFixed() const { return FWindowSize->IsLocked(); }

void TForm1::ButtonClick() {
  // sender() is set only while a signal is being delivered; called directly, this slot does
  // nothing.
  if (const auto* Btn = qobject_cast<const QPushButton*>(sender())) PressKey(Btn, false);
}

void TForm1::PressKey(const QPushButton* Btn, bool Typed) {
  // The calculator's call is an argument, so the calculator has finished with the press before
  // TSpeech is told its effect.
  TSpeech::KeyPressed(FCalculator.ButtonClick(Btn->text().toStdU16String()), Btn->text(), Typed);
}

std::u16string TForm1::DisplayText() const { return ui->edtDisplay->text().toStdU16String(); }

void TForm1::SetDisplayText(const std::u16string& Text) {
  // The line edit reports the new text to screen readers; what they are
  // told besides is TSpeech's.
  const TSpeech::TCaretMovesUntold CaretUntold;
  // IsNewEntry is read during this call, so the calculator must have settled that state before it
  // sets the text. CaretUntold has to live until ShowText returns.
  ui->edtDisplay->ShowText(QString::fromStdU16String(Text), FCalculator.IsNewEntry()
                                                                ? TDisplayEdit::TKeptEnd::Start
                                                                : TDisplayEdit::TKeptEnd::End);
}

void TForm1::ShowMessage(const std::u16string& Msg) {
  TMessageBox::Show(this, QString::fromStdU16String(Msg));
}

void TForm1::PressButton(QPushButton* Btn, bool Typed) {
  // The key works at once, so fast typing loses nothing; the button only
  // shows the press for a moment afterwards. Pressed here rather than by the
  // button's click(), which would only add the button's own signals, so
  // that the press keeps how it was made.
  PressKey(Btn, Typed);
  Btn->setDown(true);
  // Btn is also the timer's context, so a button destroyed within the 100 ms is not touched.
  QTimer::singleShot(kPressShownMs, Btn, [Btn] { Btn->setDown(false); });
}

void TForm1::PasteText(bool FromMenu) {
  const TKeyEffect Effect = FCalculator.Paste(TClipboard::Text());
  // An effect that tests false means the paste was refused. TSpeech is told in either case.
  if (!Effect) emit InputRefused();
  TSpeech::Pasted(Effect, FromMenu);
}

void TForm1::CopyDisplay() { TClipboard::CopyDisplay(ui->edtDisplay); }

void TForm1::RecallResult(size_t Index) { TSpeech::Recalled(FCalculator.RecallResult(Index)); }

void TForm1::StepThroughJournal(bool Older) {
  const TKeyEffect Effect = Older ? FCalculator.RecallOlder() : FCalculator.RecallNewer();
  if (!Effect) emit InputRefused();
  TSpeech::Stepped(Effect);
}

void TForm1::ClearJournal() {
  FCalculator.ClearJournal();
  if (FJournalStore) FJournalStore->Clear();
}

void TForm1::KeepJournal(TJournalStore* Journal) {
  // The window does not own the store and uses this pointer later, so the store must outlive it.
  FJournalStore = Journal;
  ui->actKeepJournal->setVisible(Journal != nullptr);
  // Nothing below is wired without a store, which is why the handlers there use FJournalStore
  // unchecked.
  if (!Journal) return;
  FCalculator.RestoreJournal(Journal->Load());
  ui->actKeepJournal->setChecked(Journal->IsKeeping());
  connect(ui->actKeepJournal, &QAction::triggered, this, [this](bool Keep) {
    FJournalStore->SetKeeping(Keep, FCalculator.Journal());
    // The mark follows what the store reports, not what was clicked: if Keep is true but IsKeeping
    // stays false, the mark goes off again.
    ui->actKeepJournal->setChecked(FJournalStore->IsKeeping());
  });
  connect(Journal, &TJournalStore::KeepingChanged, this,
          [this] { ui->actKeepJournal->setChecked(FJournalStore->IsKeeping()); });
  connect(Journal, &TJournalStore::TroubleChanged, this, &TForm1::ShowJournalTrouble);
  // Load ran before TroubleChanged was connected, so trouble it may have met is picked up here.
  ShowJournalTrouble();
}

void TForm1::ShowJournalTrouble() {
  ui->actJournalTrouble->setText(FJournalStore->Trouble());
  ui->actJournalTrouble->setVisible(!FJournalStore->Trouble().isEmpty());
}

void TForm1::JournalLineAdded(const TJournalEntry& Entry) {
  if (FJournalStore) FJournalStore->Append(Entry);
}

void TForm1::CopyJournal() { TClipboard::Copy(FCalculator.Journal().Text(PlatformLineEnding)); }

void TForm1::OpenGearMenu() {
  ui->MainMenu1->setActiveAction(ui->N1->menuAction());
  TKeyboardMenu::ChooseFirstItem(ui->N1);
}

bool TForm1::HandleKey(QKeyEvent* Event) {
  const auto* Focused = qobject_cast<const QPushButton*>(QApplication::focusWidget());
  // Only a keypad button counts as a focused key; for other widgets TKeyMap gets an empty caption.
  const QString FocusedKey =
      Focused && Focused->parentWidget() == ui->GridPanel1 ? Focused->text() : QString();
  const TKeyMap::TMeaning Meaning = TKeyMap::Meaning(Event, ui->edtDisplay->hasFocus(), FocusedKey);
  switch (Meaning.Command) {
    case TKeyMap::TCommand::None:
      return false;
    case TKeyMap::TCommand::Paste:
      PasteText(false);
      return true;
    case TKeyMap::TCommand::Copy:
      CopyDisplay();
      return true;
    case TKeyMap::TCommand::GearMenu:
      OpenGearMenu();
      return true;
    case TKeyMap::TCommand::DisplayMenu:
      FDisplayMenu->Popup(ui->edtDisplay->inputMethodQuery(Qt::ImCursorRectangle).toRect().center(),
                          TDisplayMenu::TOpenedBy::Keyboard);
      return true;
    case TKeyMap::TCommand::Backspace:
      TSpeech::TakenBack(FCalculator.Backspace());
      return true;
    case TKeyMap::TCommand::RecallOlder:
    case TKeyMap::TCommand::RecallNewer:
      StepThroughJournal(Meaning.Command == TKeyMap::TCommand::RecallOlder);
      return true;
    // Returning true swallows the refused key, so the focused widget never sees it.
    case TKeyMap::TCommand::Refuse:
      emit InputRefused();
      TSpeech::SeparatorRefused();
      return true;
    case TKeyMap::TCommand::PressKey:
      break;
  }
  // Only PressKey gets here: the caption "7" finds the 7 button, which is then pressed as if
  // clicked.
  QPushButton* Btn = Button(Meaning.Caption);
  if (!Btn) return false;
  PressButton(Btn, Meaning.Typed);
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
  // Qt sends ShortcutOverride before it tries shortcuts. Accepting it makes the key arrive as an
  // ordinary KeyPress, which HandleKey then gets, instead of triggering an action's shortcut.
  if (Event->type() == QEvent::ShortcutOverride && TKeyMap::IsClaimed(static_cast<QKeyEvent*>(Event))) {
    Event->accept();
    return true;
  }
  if (Event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(Event))) return true;
  return QMainWindow::eventFilter(Watched, Event);
}

void TForm1::keyPressEvent(QKeyEvent* Event) {
  // A key the filter let through can arrive here again when the child widget ignores it. That is
  // harmless, because HandleKey returned false without acting on it.
  if (!HandleKey(Event)) QMainWindow::keyPressEvent(Event);
}

void TForm1::N2Click() {
  // The mark read here is the one from before the click, so "checked" means the lock is on and is
  // to be released.
  if (ui->N2->isChecked()) {
    FWindowSize->Unlock();
    ui->N2->setChecked(false);
  } else {
    FWindowSize->LockCurrentSize();
    ui->N2->setChecked(true);
  }
}

void TForm1::N3Click() {
  // The same toggle with its branches the other way round: unmarked locks the start size, marked
  // unlocks.
  if (!ui->N3->isChecked()) {
    FWindowSize->LockStartSize();
    ui->N3->setChecked(true);
  } else {
    FWindowSize->Unlock();
    ui->N3->setChecked(false);
  }
}

void TForm1::N5Click() { close(); }
