// SPDX-License-Identifier: MIT
// The running mark on Windows: a named mutex in the user's session. The
// system closes it when the process ends, however it ends, so a crash leaves
// no stale mark behind. The name is shared with resources/windows/kalkulyator.nsi.

#include <windows.h>

#include "RunningMark.h"

void MarkRunning() {
  // The handle stays open until the process ends. A second calculator opens
  // the same mutex, which is as it should be: the mark says "at least one".
  CreateMutexW(nullptr, FALSE, L"Local\\Kalkulyator.Running");
}
