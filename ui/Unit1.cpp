#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "ApplicationTitle.h"
#include "DisplayEdit.h"
#include "WaylandDialogClose.h"
#include "WaylandDialogTitle.h"
#include "WaylandSizeLock.h"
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
const QStringList kFontFamilies = {QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")};

}  // namespace

TForm1::TForm1(const TFormatSettings& FormatSettings, QWidget* Parent)
    : QMainWindow(Parent), ui(std::make_unique<Ui::TForm1>()), FCalculator(*this, FormatSettings) {
  // The whole interface in one face, the menus and the message box (windows
  // of their own) included.
  QFont ApplicationFont = QApplication::font();
  ApplicationFont.setFamilies(kFontFamilies);
  QApplication::setFont(ApplicationFont);
  ui->setupUi(this);
  // Designer keeps point sizes only; these fonts are given in pixels.
  QFont WindowFont = font();
  WindowFont.setFamilies(kFontFamilies);
  WindowFont.setPixelSize(kWindowFontPixels);
  setFont(WindowFont);
  QFont DisplayFont = ui->edtDisplay->font();
  DisplayFont.setFamilies(kFontFamilies);
  DisplayFont.setPixelSize(TDisplayEdit::LargestFontPixels);
  ui->edtDisplay->setFont(DisplayFont);
  ui->edtDisplay->installEventFilter(this);
  // Menus are windows of their own: they take the window's font too.
  ui->N1->setAttribute(Qt::WA_WindowPropagation);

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
  connect(ui->edtDisplay, &QWidget::customContextMenuRequested, this, &TForm1::ShowDisplayMenu);
  connect(ui->actCopy, &QAction::triggered, this, &TForm1::CopyDisplay);
  connect(ui->actPaste, &QAction::triggered, this, &TForm1::PasteText);
  connect(ui->actSelectAll, &QAction::triggered, ui->edtDisplay, &QLineEdit::selectAll);
  connect(this, &TForm1::InputRefused, this, [] { QApplication::beep(); });

  FormCreate();
  if (TWaylandSizeLock::IsAvailable()) FWaylandSizeLock = new TWaylandSizeLock(this);

  resize(StartSize());
  if (const QScreen* Screen = screen()) {
    // Centred, but never with its top-left corner off a small screen.
    const QRect Available = Screen->availableGeometry();
    const QPoint Centred = Available.center() - rect().center();
    move(std::max(Centred.x(), Available.left()), std::max(Centred.y(), Available.top()));
  }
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
  FCalculator.ButtonClick(Btn->text().toStdU16String());
}

std::u16string TForm1::DisplayText() const { return ui->edtDisplay->text().toStdU16String(); }

void TForm1::SetDisplayText(const std::u16string& Text) {
  // Screen readers hear the new text through the line edit's own update.
  ui->edtDisplay->ShowText(QString::fromStdU16String(Text), FCalculator.IsNewEntry()
                                                                ? TDisplayEdit::TKeptEnd::Start
                                                                : TDisplayEdit::TKeptEnd::End);
}

void TForm1::ShowMessage(const std::u16string& Msg) {
  // A dialog of the main window (the window manager keeps it above it), modal
  // for the whole application, and centred on the screen rather than on the
  // window. Qt would centre it by its size before the style sheet has been
  // applied, so it is placed here by its final size.
  QMessageBox Box(QMessageBox::NoIcon, ApplicationTitle(), QString::fromStdU16String(Msg), QMessageBox::Ok,
                  this);
  Box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Box.setAttribute(Qt::WA_WindowPropagation);
  Box.setWindowModality(Qt::ApplicationModal);
  TWaylandDialogTitle::Add(&Box);
  Box.ensurePolished();
  Box.adjustSize();
  if (const QScreen* Screen = screen()) Box.move(Screen->availableGeometry().center() - Box.rect().center());
  TWaylandDialogClose::Watch(&Box);
  Box.exec();
}

void TForm1::PressButton(QPushButton* Btn) {
  // The key works at once, so fast typing loses nothing; the button only
  // shows the press for a moment afterwards.
  Btn->click();
  Btn->setDown(true);
  QTimer::singleShot(kPressShownMs, Btn, [Btn] { Btn->setDown(false); });
}

void TForm1::PasteText() {
  if (!FCalculator.Paste(QGuiApplication::clipboard()->text().toStdU16String())) emit InputRefused();
}

void TForm1::CopyDisplay() {
  const QLineEdit* Display = ui->edtDisplay;
  QGuiApplication::clipboard()->setText(Display->hasSelectedText() ? Display->selectedText()
                                                                   : Display->text());
}

void TForm1::ShowDisplayMenu(const QPoint& Position) {
  QMenu Menu(this);
  Menu.setAttribute(Qt::WA_WindowPropagation);
  Menu.addAction(ui->actCopy);
  Menu.addAction(ui->actPaste);
  Menu.addSeparator();
  Menu.addAction(ui->actSelectAll);
  ui->actPaste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
  ui->actSelectAll->setEnabled(ui->edtDisplay->selectedText() != ui->edtDisplay->text());
  Menu.exec(ui->edtDisplay->mapToGlobal(Position));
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

  if (Event->key() == Qt::Key_Backspace) {
    FCalculator.Backspace();
    return true;
  }
  // There is no decimal key: a typed separator would silently vanish, so
  // the user hears that it was not taken.
  if (Event->text() == QStringLiteral(".") || Event->text() == QStringLiteral(",")) {
    emit InputRefused();
    return true;
  }
  QString Caption;
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    Caption = QStringLiteral("=");
  } else if (Event->key() == Qt::Key_Escape) {
    Caption = QStringLiteral("C");
  } else if (Event->text().size() == 1) {
    const char16_t C = Event->text().front().unicode();
    if (IsDigitKey(C) || IsOperatorKey(C) || C == u'=') Caption = Event->text();
  }
  QPushButton* Btn = Caption.isEmpty() ? nullptr : Button(Caption);
  if (!Btn) return false;
  PressButton(Btn);
  return true;
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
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
    ApplySizeLimits();
  }
}

void TForm1::FixSize(const QSize& Size) {
  FSizeFixed = true;
  FFixedSize = Size;
  ApplySizeLimits();
}

void TForm1::ApplySizeLimits() {
  if (FWaylandSizeLock) {  // the compositor's states need their own rules
    FWaylandSizeLock->SetLockedSize(FSizeFixed ? FFixedSize : QSize());
    return;
  }
  // Maximized, even a fixed frame follows the screen; restored, the lock
  // holds again at the size it was fixed at.
  if (FSizeFixed && !isMaximized() && !isFullScreen()) {
    setFixedSize(FFixedSize);
  } else {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TForm1::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::WindowStateChange) ApplySizeLimits();
  QMainWindow::changeEvent(Event);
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
    // The start size, scaled like the rest of the window. A maximized
    // window takes it once the window manager has restored it.
    if (isMaximized() || isFullScreen()) showNormal();
    FixSize(DefaultSize());
    ui->N3->setChecked(true);
  } else {
    SetSizeFixed(false);
    ui->N3->setChecked(false);
  }
}

void TForm1::N5Click() { close(); }
