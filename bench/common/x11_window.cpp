// SPDX-License-Identifier: MIT
#include "x11_window.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

namespace {

// "Painted" means the window's pixels are no longer all one colour: nothing
// else tells a client that another client has drawn. It looks along the
// window's middle row and column only: reading the whole window over and
// over would keep the X server from the program being timed.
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

}  // namespace

double NowMs() {
  timespec Time{};
  clock_gettime(CLOCK_MONOTONIC, &Time);
  return Time.tv_sec * 1e3 + Time.tv_nsec / 1e6;
}

pid_t StartProgram(char* const* Argv) {
  const pid_t Pid = fork();
  if (Pid == 0) {
    execvp(Argv[0], Argv);
    _exit(127);
  }
  return Pid;
}

void StopProgram(pid_t Pid) {
  kill(Pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
    usleep(10000);
  }
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}

long PeakResidentKiB(pid_t Pid) {
  std::ifstream ProcStatus("/proc/" + std::to_string(Pid) + "/status");
  std::string Line;
  while (std::getline(ProcStatus, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::atol(Line.c_str() + 6);
  return -1;
}

Window WaitForPaintedWindow(Display* X, pid_t Pid, double TimeoutMs, double* PaintedAtMs) {
  Window Mapped = 0;
  const double Deadline = NowMs() + TimeoutMs;
  while (NowMs() < Deadline) {
    while (XPending(X)) {
      XEvent Event;
      XNextEvent(X, &Event);
      if (Event.type == MapNotify && !Mapped && !Event.xmap.override_redirect) Mapped = Event.xmap.window;
    }
    if (Mapped && IsPainted(X, Mapped)) {
      *PaintedAtMs = NowMs();
      return Mapped;
    }
    if (waitpid(Pid, nullptr, WNOHANG) == Pid) return 0;
    usleep(Mapped ? 500 : 1000);
  }
  return 0;
}

}  // namespace bench
