// SPDX-License-Identifier: MIT
// What every window test starts from, on Qt's offscreen platform: the
// window shown afresh for each test, in the purple style and a locale with
// a decimal comma, and the ways a test drives it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "StyleManager.h"
#include "Unit1.h"
#include "number_text.h"

inline const TFormatSettings Comma{u','};

// Answers the window that the test's next step opens and waits in (a modal
// message box, a popup menu): hands it to See once it is up, then dismisses
// it, whatever See found, so a failed check never leaves it open. It watches
// only while it exists: a window that never came fails the test that
// expected it, and is not answered in a later test.
template <typename TWindow>
class TNextWindow {
 public:
  explicit TNextWindow(std::function<void(TWindow*)> See) {
    QObject::connect(&FPoll, &QTimer::timeout, &FPoll, [this, See] {
      auto* Window = qobject_cast<TWindow*>(Active());
      if (!Window) return;
      FPoll.stop();
      FCame = true;
      See(Window);
      Dismiss(Window);
    });
    FPoll.start(10);
  }
  bool Came() const { return FCame; }

 private:
  static QWidget* Active();
  static void Dismiss(TWindow* Window);

  QTimer FPoll;
  bool FCame = false;
};

template <>
inline QWidget* TNextWindow<QMessageBox>::Active() {
  return QApplication::activeModalWidget();
}
template <>
inline void TNextWindow<QMessageBox>::Dismiss(QMessageBox* Box) {
  Box->buttons().front()->click();
}
template <>
inline QWidget* TNextWindow<QMenu>::Active() {
  return QApplication::activePopupWidget();
}
template <>
inline void TNextWindow<QMenu>::Dismiss(QMenu* Menu) {
  Menu->close();
}

// The base of each window test: Form is the window, shown and exposed.
class TWindowTest : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<TForm1> Form;

  void ClickKeys(const QString& Keys) {
    for (QChar Key : Keys) {
      QPushButton* Btn = Form->Button(Key);
      QVERIFY2(Btn, qPrintable(QStringLiteral("no button %1").arg(Key)));
      QTest::mouseClick(Btn, Qt::LeftButton);
    }
  }

  // The form becomes the active window, as a window manager makes a new one.
  void Activate() {
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
  }

 private slots:
  void initTestCase() {
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), false));
    QApplication::setQuitOnLastWindowClosed(false);
  }

  void init() {
    Form = std::make_unique<TForm1>(Comma);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }
  void cleanup() { Form.reset(); }
};
