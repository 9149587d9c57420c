// SPDX-License-Identifier: MIT
// startup-probe: starts a program on the current X display and reports how
// long it took until its first top-level window was mapped and painted, and
// the program's peak resident memory by then.
//
// Usage: startup-probe SETTLE_MS PROGRAM [ARGS...]
// Prints: "<milliseconds to painted> <VmHWM in KiB>". The program is ended
// SETTLE_MS after it painted (its peak memory is read just before).

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "x11_window.h"

namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup-probe SETTLE_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const int SettleMs = std::atoi(argv[1]);
  Display* X = XOpenDisplay(nullptr);
  if (!X) {
    std::fprintf(stderr, "startup-probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(X, DefaultRootWindow(X), SubstructureNotifyMask);
  XSync(X, False);

  const double Start = bench::NowMs();
  const pid_t Pid = bench::StartProgram(argv + 2);
  double Painted = 0;
  if (!bench::WaitForPaintedWindow(X, Pid, 30000, &Painted)) {
    std::fprintf(stderr, "startup-probe: %s showed no painted window\n", argv[2]);
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    return 1;
  }
  usleep(useconds_t(SettleMs) * 1000);
  const long Peak = bench::PeakResidentKiB(Pid);
  bench::StopProgram(Pid);
  std::printf("%.1f %ld\n", Painted - Start, Peak);
  XCloseDisplay(X);
  return 0;
}
