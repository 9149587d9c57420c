// SPDX-License-Identifier: MIT
// Platforms whose accessibility bridge reports a changed description as it
// is (Windows' UI Automation): nothing of their own is needed.
#include "Announcer.h"

bool TAnnouncer::SayThroughPlatform(QAccessibleInterface*, const QString&) { return false; }
