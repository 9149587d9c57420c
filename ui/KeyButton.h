// SPDX-License-Identifier: MIT
// A key of the keypad: a push button that keeps each look it shows more than
// once and paints it again from a pixmap. The style sheet draws a key's rounded border
// and face as antialiased paths, which costs more than the rest of a key
// press together, and every press changes a key's look twice.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QString>

class QStyleOptionButton;

class TKeyButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

  // How many looks the key keeps now.
  qsizetype KeptLooks() const { return FLooks.size(); }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool event(QEvent* Event) override;

 private:
  bool Keepable(const QStyleOptionButton& Option) const;
  QString LookKey(const QStyleOptionButton& Option) const;
  void KeepLook();
  void Forget();

  QHash<QString, QPixmap> FLooks;
  QSet<QString> FSeen;  // the looks painted once
  bool FKeepQueued = false;
  bool FRendering = false;
};
