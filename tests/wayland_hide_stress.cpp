// SPDX-License-Identifier: MIT
// Shows and hides a popup menu over and over on Wayland, each after a few
// frames of its own, so that hiding meets the compositor's frame callbacks
// at every moment; with the program's hide sync unless --unguarded. It ends
// as the program does.
// Usage: wayland_hide_stress CYCLES [--unguarded]
// Prints how many menus it hid.
#include <QApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WaylandExit.h"
#include "WaylandHideSync.h"

namespace {

int Random(int Lowest, int Beyond) { return QRandomGenerator::global()->bounded(Lowest, Beyond); }

}  // namespace

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  const int Cycles = argc > 1 ? std::atoi(argv[1]) : 200;
  if (!(argc > 2 && std::strcmp(argv[2], "--unguarded") == 0)) TWaylandHideSync::Install();

  int Status = 0;
  {
    QWidget Window;
    Window.resize(300, 300);
    Window.show();
    QMenu Menu(&Window);
    for (int i = 0; i < 5; ++i) Menu.addAction(QStringLiteral("Item %1").arg(i));

    int Hidden = 0;
    QTimer Cycle;
    Cycle.setSingleShot(true);
    QObject::connect(&Cycle, &QTimer::timeout, &Window, [&] {
      if (Hidden == Cycles) {
        Window.hide();  // while the event loop runs, as the program's window closes
        Application.quit();
        return;
      }
      Menu.popup(Window.mapToGlobal(QPoint(10, 10)));
      // A new highlight every few milliseconds is a new frame, with a new
      // frame callback, until the menu is hidden at any moment.
      const int Life = Random(5, 60);
      for (int At = 0; At < Life; At += 4)
        QTimer::singleShot(At, &Menu, [&] { Menu.setActiveAction(Menu.actions().at(Random(0, 5))); });
      QTimer::singleShot(Life, &Window, [&] {
        Menu.hide();
        ++Hidden;
        Window.update();
        Cycle.start(Random(0, 10));
      });
    });
    Cycle.start(100);
    Status = QApplication::exec();
    std::printf("%d menus hidden\n", Hidden);
  }  // the menu and the window are freed here, as the program's are
  ExitWithoutDisconnectingOnWayland(Status);
  return Status;
}
