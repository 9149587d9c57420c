// SPDX-License-Identifier: MIT
// startup-probe: starts a program on the current X display and reports how
// long it took until its first top-level window was mapped and painted, and
// the program's peak resident memory by then.
//
// Usage: startup-probe SETTLE_MS PROGRAM [ARGS...]
// Prints: "<milliseconds to painted> <VmHWM in KiB>". The program is ended
// SETTLE_MS after it painted (its peak memory is read just before).
//
// "Painted" means the window's pixels are no longer all one colour: nothing
// else tells a client that another client has drawn.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double NowMs() {
  timespec Time{};
  clock_gettime(CLOCK_MONOTONIC, &Time);
  return Time.tv_sec * 1e3 + Time.tv_nsec / 1e6;
}

long PeakResidentKiB(pid_t Pid) {
  std::ifstream ProcStatus("/proc/" + std::to_string(Pid) + "/status");
  std::string Line;
  while (std::getline(ProcStatus, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::atol(Line.c_str() + 6);
  return -1;
}

// Looks along the window's middle row and column only: reading the whole
// window over and over would keep the X server from the program being timed.
bool IsPainted(Display* X, Window W) {
  XWindowAttributes Attributes;
  if (!XGetWindowAttributes(X, W, &Attributes) || Attributes.map_state != IsViewable) return false;
  XImage* Row = XGetImage(X, W, 0, Attributes.height / 2, Attributes.width, 1, AllPlanes, ZPixmap);
  XImage* Column = XGetImage(X, W, Attributes.width / 2, 0, 1, Attributes.height, AllPlanes, ZPixmap);
  bool Varied = false;
  if (Row && Column) {
    const unsigned long First = XGetPixel(Row, 0, 0);
    for (int x = 0; x < Row->width && !Varied; ++x) Varied = XGetPixel(Row, x, 0) != First;
    for (int y = 0; y < Column->height && !Varied; ++y) Varied = XGetPixel(Column, 0, y) != First;
  }
  if (Row) XDestroyImage(Row);
  if (Column) XDestroyImage(Column);
  return Varied;
}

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
  const Window Root = DefaultRootWindow(X);
  XSelectInput(X, Root, SubstructureNotifyMask);
  XSync(X, False);

  const double Start = NowMs();
  const pid_t Pid = fork();
  if (Pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  Window Mapped = 0;
  const double Deadline = Start + 30000;
  double Painted = -1;
  while (NowMs() < Deadline && Painted < 0) {
    while (XPending(X)) {
      XEvent Event;
      XNextEvent(X, &Event);
      if (Event.type == MapNotify && !Mapped && !Event.xmap.override_redirect) Mapped = Event.xmap.window;
    }
    if (Mapped && IsPainted(X, Mapped)) {
      Painted = NowMs();
      break;
    }
    if (waitpid(Pid, nullptr, WNOHANG) == Pid) break;
    usleep(Mapped ? 500 : 1000);
  }
  if (Painted < 0) {
    std::fprintf(stderr, "startup-probe: %s showed no painted window\n", argv[2]);
    kill(Pid, SIGKILL);
    return 1;
  }
  usleep(useconds_t(SettleMs) * 1000);
  const long Peak = PeakResidentKiB(Pid);
  kill(Pid, SIGTERM);
  waitpid(Pid, nullptr, 0);
  std::printf("%.1f %ld\n", Painted - Start, Peak);
  XCloseDisplay(X);
  return 0;
}
