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

#include "DisplayCheck.h"
#include "FontWarmUp.h"
#include "HighContrast.h"
#include "JournalStore.h"
#include "RunningMark.h"
#include "StyleManager.h"
#include "SystemFormatSettings.h"
#include "Unit1.h"
#include "WaylandExit.h"
#include "WaylandHideSync.h"
#include "WaylandRefusedPopup.h"

namespace {

// An unknown option or argument; 1 is for a display that cannot be opened.
constexpr int kUsageError = 2;

// The platform plugin Qt asked for and could not find, if any, and whether
// a plugin that was found could not open its display.
QString MissingPlatformPlugin;
bool DisplayFailed = false;
// Whether the X server named would not take the connection.
bool DisplayRefused = false;

// Where Debian keeps a platform plugin that may be missing.
QString PluginPackage(const QString& Plugin) {
  if (Plugin.startsWith(QLatin1String("wayland"))) return QStringLiteral(" (Debian package qt6-wayland)");
  return QString();
}

// Qt reports a missing platform plugin in its own words, and without a
// usable display it gives up with a fatal message and an abort; a user
// deserves a plain message and an ordinary exit instead.
void ExitOnFatalDuringStartUp(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  static const QLatin1String NotFound("Could not find the Qt platform plugin \"");
  if (Type != QtFatalMsg) {
    if (Message.startsWith(NotFound)) {
      MissingPlatformPlugin = Message.mid(NotFound.size()).section(u'"', 0, 0);
      std::fprintf(stderr, "kalkulyator: Qt's platform plugin \"%s\" is not installed%s\n",
                   qPrintable(MissingPlatformPlugin), qPrintable(PluginPackage(MissingPlatformPlugin)));
    } else {
      DisplayFailed = DisplayFailed || Message.contains(QLatin1String("even though it was found"));
      // Qt 6.5 and later guess at a missing libxcb-cursor whenever the xcb
      // plugin fails, even after it loaded and only the display refused it.
      DisplayRefused = DisplayRefused || Message.startsWith(QLatin1String("could not connect to display"));
      if (DisplayRefused && Message.contains(QLatin1String("xcb-cursor0"))) return;
      std::fprintf(stderr, "%s\n", qPrintable(Message));
    }
    return;
  }
  if (!MissingPlatformPlugin.isEmpty() && !DisplayFailed) {
    std::fprintf(stderr,
                 "kalkulyator: cannot open a window: Qt's platform plugin \"%s\" is not installed%s\n",
                 qPrintable(MissingPlatformPlugin), qPrintable(PluginPackage(MissingPlatformPlugin)));
  } else {
    std::fprintf(stderr,
                 "kalkulyator: cannot open a window: no usable display "
                 "(is DISPLAY or WAYLAND_DISPLAY set to a running display server?)\n");
  }
  std::fflush(stderr);
  std::_Exit(1);
}

// --help and --version answer on the terminal, with no display needed.
bool AnswerOnTheTerminal(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "Usage: kalkulyator [--help | --version]\n"
          "Opens the calculator window (its interface is in Russian).\n"
          "\n"
          "Keys: digits, + - * /, = or Enter, Escape for C, Backspace for the last\n"
          "typed digit. Ctrl+C copies the display. Ctrl+V pastes a number (-2, 0,25)\n"
          "as the shown value, or presses the keys of a text such as 12+3=.\n"
          "The decimal separator is the locale's (LC_ALL, LC_NUMERIC, LANG).\n"
          "\n"
          "  --help     show this help and exit\n"
          "  --version  show the version and exit\n"
          "Qt's own options, such as -platform NAME, are taken as Qt takes them.\n"
          "\n"
          "Exit status: 0 when closed, 1 without a usable display, 2 on an unknown\n"
          "option or argument.\n"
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

// What is left once Qt has taken its own options is none of ours: an error,
// said before any window is shown. False when something was left.
bool OnlyKnownArguments(int argc, char* argv[]) {
  if (argc <= 1) return true;
  const char* const Argument = argv[1];
  if (Argument[0] == '-' && Argument[1] != '\0')
    std::fprintf(stderr, "kalkulyator: unknown option '%s'\n", Argument);
  else
    std::fprintf(stderr, "kalkulyator: unexpected argument '%s': the calculator takes no files or numbers\n",
                 Argument);
  std::fprintf(stderr, "Try 'kalkulyator --help' for the options.\n");
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AnswerOnTheTerminal(argc, argv)) return 0;
  // Said before Qt tries a display there is not (its exit status as below).
  if (CertainlyNoDisplay(argc, argv)) {
    std::fprintf(
        stderr,
        "kalkulyator: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    return 1;
  }
  MarkRunning();
  TFontWarmUp Fonts;
  const QtMessageHandler DefaultHandler = qInstallMessageHandler(ExitOnFatalDuringStartUp);
  QApplication Application(argc, argv);  // takes Qt's own options out of argv
  qInstallMessageHandler(DefaultHandler);
  QApplication::setApplicationName(QStringLiteral("kalkulyator"));
  QApplication::setApplicationVersion(QStringLiteral(KALKULYATOR_VERSION));
  // Task bars find the icon and name through the desktop entry.
  QGuiApplication::setDesktopFileName(QStringLiteral(KALKULYATOR_APP_ID));
  TWaylandHideSync::Install();
  TWaylandRefusedPopup::Install();

  int Status = kUsageError;
  if (OnlyKnownArguments(argc, argv)) {
    // Purple, or the system's colours while its high contrast is on.
    TStyleManager Style(QStringLiteral("Windows10 Purple"), THighContrast::Create());
    // The first frame does not need the icon: it is decoded on another core
    // while the window is built.
    std::future<QImage> Icon = std::async(
        std::launch::async, [] { return QImage(QStringLiteral(":/icons/kalkulyator.png"), "PNG"); });

    Fonts.Wait();
    // The kept journal is read before the window is shown: its newest
    // lines take well under a millisecond (make bench).
    TJournalStore Journal(TJournalStore::DefaultFolder());
    TForm1 Form1(SystemFormatSettings(), &Journal);
    Form1.show();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Icon.get())));
    Status = QApplication::exec();
  }  // the window and everything on it are freed here
  ExitWithoutDisconnectingOnWayland(Status);
  return Status;
}
