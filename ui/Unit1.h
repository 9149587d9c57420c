// SPDX-License-Identifier: MIT
// The main window: the form, its keypad, the wiring and the handlers. What
// a key means is TKeyMap's, what it did TCalculator's to say, what screen
// readers hear TSpeech's; the window hands each on.
// Names kept: TForm1, FormCreate, ButtonClick, edtDisplay, N1 (gear menu), N2, N3, N5 (its items).
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "calculator.h"

QT_BEGIN_NAMESPACE
class QPushButton;
namespace Ui {
class TForm1;
}
QT_END_NAMESPACE
class TDisplayMenu;
class TJournalStore;
class TWindowSize;

class TForm1 : public QMainWindow, private TCalculatorHost {
  Q_OBJECT

 public:
  // Journal: where the journal is kept across runs; without it, it lives
  // only while the window does.
  explicit TForm1(const TFormatSettings& FormatSettings, TJournalStore* Journal = nullptr,
                  QWidget* Parent = nullptr);
  ~TForm1() override;

  // The keypad button with the given caption, or none.
  QPushButton* Button(const QString& Caption) const;
  QString DisplayedText() const;
  bool IsSizeFixed() const;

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
  bool HandleKey(QKeyEvent* Event);
  // A keypad key pressed; Typed: as its own character.
  void PressKey(const QPushButton* Btn, bool Typed);
  // A key pressed from the keyboard, shown pressed for a moment.
  void PressButton(QPushButton* Btn, bool Typed);
  // FromMenu: chosen from the display's menu, not by the paste keys.
  void PasteText(bool FromMenu);
  void CopyDisplay();
  // A journal line's result taken into the display (Index 0 the oldest).
  void RecallResult(size_t Index);
  // Up and Down on the display: back and forth through the journal.
  void StepThroughJournal(bool Older);
  void CopyJournal();
  void ClearJournal();
  void KeepJournal(TJournalStore* Journal);
  void ShowJournalTrouble();
  void OpenGearMenu();

  std::u16string DisplayText() const override;
  void SetDisplayText(const std::u16string& Text) override;
  void ShowMessage(const std::u16string& Msg) override;
  void JournalLineAdded(const TJournalEntry& Entry) override;

  std::unique_ptr<Ui::TForm1> ui;
  TCalculator FCalculator;
  TJournalStore* FJournalStore = nullptr;
  TDisplayMenu* FDisplayMenu = nullptr;  // the display's own menu, its journal included
  std::unique_ptr<TWindowSize> FWindowSize;
};
