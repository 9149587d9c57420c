// SPDX-License-Identifier: MIT
// Kalkulyator: start-up. The application, then the style, then the window.

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include "FontWarmUp.h"
#include "StyleManager.h"
#include "SystemFormatSettings.h"
#include "Unit1.h"

namespace {

// Without a usable display Qt gives up with a fatal message and an abort;
// a user deserves a plain message and an ordinary exit instead.
void ExitOnFatalDuringStartUp(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type != QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(Message));
    return;
  }
  std::fprintf(stderr,
               "kalkulyator: cannot open a window: no usable display "
               "(is DISPLAY or WAYLAND_DISPLAY set to a running display server?)\n");
  std::fflush(stderr);
  std::_Exit(1);
}

// --help and --version answer on the terminal, with no display needed; any
// other argument is ignored.
bool AnswerOnTheTerminal(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "Usage: kalkulyator [--help | --version]\n"
          "Opens the calculator window.\n"
          "\n"
          "Keys: digits, + - * /, = or Enter, Escape for C, Backspace for the last\n"
          "typed digit. Ctrl+C copies the display. Ctrl+V pastes a number (-2, 0,25)\n"
          "as the shown value, or presses the keys of a text such as 12+3=.\n"
          "The decimal separator is the locale's (LC_ALL, LC_NUMERIC, LANG).\n"
          "\n"
          "  --help     show this help and exit\n"
          "  --version  show the version and exit\n"
          "\n"
          "See also kalkulyator-keys(1), the calculator on the command line.\n");
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kalkulyator %s\n", KALKULYATOR_VERSION);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AnswerOnTheTerminal(argc, argv)) return 0;
  TFontWarmUp Fonts;
  const QtMessageHandler DefaultHandler = qInstallMessageHandler(ExitOnFatalDuringStartUp);
  QApplication Application(argc, argv);
  qInstallMessageHandler(DefaultHandler);
  QApplication::setApplicationName(QStringLiteral("kalkulyator"));
  QApplication::setApplicationVersion(QStringLiteral(KALKULYATOR_VERSION));
  // Task bars find the icon and name through the desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(KALKULYATOR_APP_ID));

  TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), true);
  // The first frame does not need the icon: it is decoded on another core
  // while the window is built.
  std::future<QImage> Icon =
      std::async(std::launch::async, [] { return QImage(QStringLiteral(":/icons/kalkulyator.png"), "PNG"); });

  Fonts.Wait();
  TForm1 Form1(SystemFormatSettings());
  Form1.show();
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Icon.get())));
  return QApplication::exec();
}
