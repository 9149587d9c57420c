// SPDX-License-Identifier: MIT
// Elsewhere than on Windows a running program's files can be replaced and
// removed, so there is nothing to mark.

#include "RunningMark.h"

void MarkRunning() {}
