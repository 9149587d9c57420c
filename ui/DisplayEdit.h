// SPDX-License-Identifier: MIT
// The calculator's display: a read-only line whose font shrinks until the
// whole number fits, and grows back when it fits again.
#pragma once

#include <QLineEdit>
#include <QString>

class TDisplayEdit : public QLineEdit {
  Q_OBJECT

 public:
  // Which end of a number too long even for the smallest font stays in view.
  enum class TKeptEnd { Start, End };

  static constexpr int LargestFontPixels = 32;
  static constexpr int SmallestFontPixels = 14;

  explicit TDisplayEdit(QWidget* Parent = nullptr);

  // The only way the display's text changes: a result keeps its start (the
  // sign and the leading digits), a number being typed its end.
  void ShowText(const QString& Text, TKeptEnd KeptEnd);

  // True while the text is too long to show whole and is cut with a mark.
  bool IsElided() const { return FElided; }

  // Narrower than this, the widest result would not fit at the smallest font.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

 private:
  QRect TextArea() const;
  int TextWidth(const QString& Text, int FontPixels) const;
  bool Fits(int FontPixels, int Width) const;
  void FitText();

  TKeptEnd FKeptEnd = TKeptEnd::Start;
  bool FElided = false;
  bool FFitting = false;
};
