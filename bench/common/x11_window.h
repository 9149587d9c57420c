// SPDX-License-Identifier: MIT
// What the benchmarks' X clients share: a program started on the current
// display, and the moment its first window shows painted pixels.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

namespace bench {

// Milliseconds on the monotonic clock.
double NowMs();

// Starts Argv[0] with its arguments; the child's pid (its exec failing ends
// it with status 127).
pid_t StartProgram(char* const* Argv);

// Ends a program started so: SIGTERM, and SIGKILL if it is still there
// after a few seconds (a wrapper such as strace may outlive the signal).
void StopProgram(pid_t Pid);

// Peak resident memory of a running process, in KiB, or -1.
long PeakResidentKiB(pid_t Pid);

// Waits until the first top-level window that is mapped after the call's
// caller selected SubstructureNotifyMask on the root window shows painted
// pixels, or the program ends, or TimeoutMs passes. Returns the window (0 on
// failure) and the moment it was seen painted.
Window WaitForPaintedWindow(Display* X, pid_t Pid, double TimeoutMs, double* PaintedAtMs);

}  // namespace bench
