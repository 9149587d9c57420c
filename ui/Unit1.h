// SPDX-License-Identifier: MIT
// The main window: the display, the keypad and the gear menu. It only
// translates clicks, keys and texts; the calculator engine does the work.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "calculator.h"

QT_BEGIN_NAMESPACE
class QAction;
class QPushButton;
namespace Ui {
class TForm1;
}
QT_END_NAMESPACE
class TDisplayMenu;
class TSizeLock;

class TForm1 : public QMainWindow, private TCalculatorHost {
  Q_OBJECT

 public:
  explicit TForm1(const TFormatSettings& FormatSettings, QWidget* Parent = nullptr);
  ~TForm1() override;

  // The keypad button with the given caption, or none.
  QPushButton* Button(const QString& Caption) const;
  QString DisplayedText() const;
  bool IsSizeFixed() const { return FSizeFixed; }

 signals:
  // A key or a paste that means nothing here was refused; the bell rings.
  void InputRefused();

 public slots:
  void ButtonClick();
  void N2Click();
  void N3Click();
  void N5Click();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void FormCreate();
  QSize DefaultSize() const;
  // The default size, or as much of it as the screen has room for.
  QSize StartSize() const;
  // The frame: fixed (the size cannot be dragged, maximize still works) or
  // sizeable.
  void SetSizeFixed(bool Fixed);
  void FixSize(const QSize& Size);
  bool HandleKey(QKeyEvent* Event);
  // Echoed: the key typed was the button's own character, which screen
  // readers already say.
  void PressButton(QPushButton* Btn, bool Echoed);
  void PasteText();
  void CopyDisplay();
  // A journal line's result taken into the display (Index 0 the oldest).
  void RecallResult(size_t Index);
  // Up and Down on the display: back and forth through the journal.
  void StepThroughJournal(bool Older);
  void CopyJournal();
  void OpenGearMenu();

  std::u16string DisplayText() const override;
  void SetDisplayText(const std::u16string& Text) override;
  void ShowMessage(const std::u16string& Msg) override;

  std::unique_ptr<Ui::TForm1> ui;
  TCalculator FCalculator;
  QAction* N4 = nullptr;                 // the separator in the gear menu
  TDisplayMenu* FDisplayMenu = nullptr;  // the display's own menu, its journal included
  bool FSizeFixed = false;
  bool FKeyEchoed = false;               // the key being pressed was already spoken
  bool FMessageShown = false;            // the last key or paste brought up a message
  QSize FFixedSize;                      // the size the frame holds while fixed and not maximized
  std::unique_ptr<TSizeLock> FSizeLock;  // how this platform holds it
};
