// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: the least a Qt Widgets program does
// to show a window, one push button in a window of the calculator's start
// size. What kalkulyator needs beyond it is what its own code costs.

#include <QApplication>
#include <QPushButton>

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  QPushButton Button(QStringLiteral("7"));
  Button.resize(300, 424);
  Button.show();
  return QApplication::exec();
}
