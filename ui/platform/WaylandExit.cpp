// SPDX-License-Identifier: MIT
#include "WaylandExit.h"

#include <cstdio>
#include <cstdlib>

#include "WaylandNative.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALKULYATOR_LEAK_CHECK 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KALKULYATOR_LEAK_CHECK 1
#endif
#if KALKULYATOR_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

void ExitWithoutDisconnectingOnWayland(int Status) {
  if (!RunsOnWayland()) return;
#if KALKULYATOR_LEAK_CHECK
  __lsan_do_leak_check();  // what the exit handlers would have checked
#endif
  std::fflush(nullptr);
  std::_Exit(Status);
}
