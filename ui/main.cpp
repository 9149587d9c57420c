// Kalkulyator: start-up. The application, then the style, then the window.

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

int main(int argc, char* argv[]) {
  const QtMessageHandler DefaultHandler = qInstallMessageHandler(ExitOnFatalDuringStartUp);
  QApplication Application(argc, argv);
  qInstallMessageHandler(DefaultHandler);
  QApplication::setApplicationVersion(QStringLiteral(KALKULYATOR_VERSION));

  TStyleManager::TrySetStyle(QStringLiteral("Windows10 Purple"), true);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kalkulyator.png")));

  TForm1 Form1(SystemFormatSettings());
  Form1.show();
  return QApplication::exec();
}
