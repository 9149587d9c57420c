// SPDX-License-Identifier: MIT
// key-latency-probe: starts a program on the current X display, gives its
// first window the keyboard focus and presses a digit and Backspace in turn
// through XTest, each time measuring how long it takes until the window's
// repaint reaches the server (its first XDamage event after the key).
//
// Usage: key-latency-probe [--presses N] [--warm-up N] [--quiet MS]
//                          [--timeout MS] [--hook PROGRAM] [--watch PID]
//                          PROGRAM [ARGS...]
// Prints one line per timed press: milliseconds from the key to the repaint,
// and the milliseconds in that time that the threads on the key's path (the
// probe's, the program's and those of the --watch process, the X server)
// spent runnable but waiting for a core (the kernel's schedstat): what the
// rest of the machine took from the key, not what the key cost.
// Before each key the window must have drawn nothing for --quiet
// milliseconds (so a button's pressed look, shown for a moment, is over);
// the --warm-up presses first are not timed. With --presses 0 no key is
// pressed at all (start-up alone, for a profiler). A --hook program is run as
// "HOOK painted|measuring|measured PID" at those moments (a profiler's
// control, say); the probe waits for it.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "x11_window.h"

namespace {

struct TOptions {
  int Presses = 200;
  int WarmUp = 10;
  double QuietMs = 150;
  double TimeoutMs = 5000;
  const char* Hook = nullptr;
  pid_t Watched = 0;
  char** Program = nullptr;
};

bool ParseOptions(int argc, char** argv, TOptions& Options) {
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    const std::string Name = argv[i];
    const char* Value = argv[i + 1];
    if (Name == "--presses")
      Options.Presses = std::atoi(Value);
    else if (Name == "--warm-up")
      Options.WarmUp = std::atoi(Value);
    else if (Name == "--quiet")
      Options.QuietMs = std::atof(Value);
    else if (Name == "--timeout")
      Options.TimeoutMs = std::atof(Value);
    else if (Name == "--hook")
      Options.Hook = Value;
    else if (Name == "--watch")
      Options.Watched = pid_t(std::atoi(Value));
    else
      return false;
  }
  if (i >= argc || Options.Presses < 0 || Options.WarmUp < 0 || Options.QuietMs < 0 || Options.TimeoutMs <= 0)
    return false;
  Options.Program = argv + i;
  return true;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Nanoseconds the threads of a process have spent runnable but not running,
// in all (the second field of each thread's schedstat); threads that ended
// take theirs with them, which over one key is close to nothing.
long long RunQueueWaitNs(pid_t Pid) {
  if (Pid <= 0) return 0;
  const std::string Tasks = "/proc/" + std::to_string(Pid) + "/task";
  DIR* Folder = opendir(Tasks.c_str());
  if (!Folder) return 0;
  long long Total = 0;
  while (const dirent* Entry = readdir(Folder)) {
    if (Entry->d_name[0] == '.') continue;
    std::ifstream Stat(Tasks + "/" + Entry->d_name + "/schedstat");
    long long Running = 0, Waiting = 0;
    if (Stat >> Running >> Waiting) Total += Waiting;
  }
  closedir(Folder);
  return Total;
}

// The run-queue wait of everything on a key's path, in milliseconds.
double PathWaitMs(pid_t Program, pid_t Watched) {
  return double(RunQueueWaitNs(getpid()) + RunQueueWaitNs(Program) + RunQueueWaitNs(Watched)) / 1e6;
}

class TDamageWatch {
 public:
  TDamageWatch(Display* X, Window W, int EventBase)
      : FX(X), FEventBase(EventBase), FDamage(XDamageCreate(X, W, XDamageReportRawRectangles)) {}
  ~TDamageWatch() { XDamageDestroy(FX, FDamage); }

  // The moment of the first damage event before the deadline, or -1.
  double Next(double DeadlineMs) {
    for (;;) {
      while (XPending(FX)) {
        XEvent Event;
        XNextEvent(FX, &Event);
        if (Event.type == FEventBase + XDamageNotify) {
          const double Now = bench::NowMs();
          XDamageSubtract(FX, FDamage, None, None);
          return Now;
        }
      }
      const double Left = DeadlineMs - bench::NowMs();
      if (Left <= 0) return -1;
      pollfd Connection{ConnectionNumber(FX), POLLIN, 0};
      poll(&Connection, 1, int(Left) + 1);
    }
  }

  // Waits until nothing has been drawn for QuietMs; false if that did not
  // happen before the deadline.
  bool WaitQuiet(double QuietMs, double DeadlineMs) {
    while (bench::NowMs() < DeadlineMs)
      if (Next(std::min(bench::NowMs() + QuietMs, DeadlineMs)) < 0) return bench::NowMs() < DeadlineMs;
    return false;
  }

 private:
  Display* FX;
  int FEventBase;
  Damage FDamage;
};

void RunHook(const char* Hook, const char* Phase, pid_t Pid) {
  if (!Hook) return;
  const std::string PidText = std::to_string(Pid);
  char* const Argv[] = {const_cast<char*>(Hook), const_cast<char*>(Phase), const_cast<char*>(PidText.c_str()),
                        nullptr};
  const pid_t HookPid = bench::StartProgram(Argv);
  waitpid(HookPid, nullptr, 0);
}

void Press(Display* X, KeyCode Key) {
  XTestFakeKeyEvent(X, Key, True, CurrentTime);
  XTestFakeKeyEvent(X, Key, False, CurrentTime);
  XFlush(X);
}

// Focuses the window and times the keys; an error's description, or null.
struct TKey {
  double LatencyMs;
  double WaitMs;
};

const char* MeasureKeys(Display* X, Window W, pid_t Pid, const TOptions& Options, int DamageEvents,
                        std::vector<TKey>& Keys) {
  TDamageWatch Damage(X, W, DamageEvents);
  XSetInputFocus(X, W, RevertToPointerRoot, CurrentTime);
  XSync(X, False);
  const KeyCode Codes[] = {XKeysymToKeycode(X, XK_7), XKeysymToKeycode(X, XK_BackSpace)};
  const double LongWait = 10 * Options.TimeoutMs;
  for (int i = 0; i < Options.WarmUp + Options.Presses; ++i) {
    if (!Damage.WaitQuiet(Options.QuietMs, bench::NowMs() + LongWait))
      return "the window never stopped drawing";
    if (i == Options.WarmUp) RunHook(Options.Hook, "measuring", Pid);
    // The waits are read outside the timed span, which they would lengthen.
    const double WaitBefore = PathWaitMs(Pid, Options.Watched);
    const double Start = bench::NowMs();
    Press(X, Codes[i % 2]);
    const double Repainted = Damage.Next(Start + Options.TimeoutMs);
    if (Repainted < 0) return "a key brought no repaint (has the window the focus?)";
    const double WaitAfter = PathWaitMs(Pid, Options.Watched);
    if (i >= Options.WarmUp) Keys.push_back({Repainted - Start, WaitAfter - WaitBefore});
  }
  if (!Damage.WaitQuiet(Options.QuietMs, bench::NowMs() + LongWait))
    return "the window never stopped drawing";
  RunHook(Options.Hook, "measured", Pid);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions Options;
  if (!ParseOptions(argc, argv, Options)) {
    std::fprintf(stderr,
                 "usage: key-latency-probe [--presses N] [--warm-up N] [--quiet MS] [--timeout MS]"
                 " [--hook PROGRAM] [--watch PID] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* X = XOpenDisplay(nullptr);
  if (!X) {
    std::fprintf(stderr, "key-latency-probe: cannot open the display\n");
    return 1;
  }
  int DamageEvents = 0, DamageErrors = 0, Unused = 0;
  if (!XDamageQueryExtension(X, &DamageEvents, &DamageErrors) ||
      !XTestQueryExtension(X, &Unused, &Unused, &Unused, &Unused)) {
    std::fprintf(stderr, "key-latency-probe: the X server lacks DAMAGE or XTEST\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window Root = DefaultRootWindow(X);
  // The pointer rests in a corner, off any window, so that no hover look
  // changes while keys are pressed.
  XTestFakeMotionEvent(X, DefaultScreen(X), DisplayWidth(X, DefaultScreen(X)) - 1,
                       DisplayHeight(X, DefaultScreen(X)) - 1, CurrentTime);
  XSelectInput(X, Root, SubstructureNotifyMask);
  XSync(X, False);

  const pid_t Pid = bench::StartProgram(Options.Program);
  auto Fail = [&](const char* What) {
    std::fprintf(stderr, "key-latency-probe: %s: %s\n", Options.Program[0], What);
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    return 1;
  };
  double Painted = 0;
  const Window W = bench::WaitForPaintedWindow(X, Pid, 10 * Options.TimeoutMs, &Painted);
  if (!W) return Fail("showed no painted window");
  RunHook(Options.Hook, "painted", Pid);
  if (Options.Presses == 0) Options.WarmUp = 0;

  std::vector<TKey> Keys;
  if (const char* Error = MeasureKeys(X, W, Pid, Options, DamageEvents, Keys)) return Fail(Error);
  bench::StopProgram(Pid);
  for (const TKey& Key : Keys) std::printf("%.3f %.3f\n", Key.LatencyMs, Key.WaitMs);
  XCloseDisplay(X);
  return 0;
}
