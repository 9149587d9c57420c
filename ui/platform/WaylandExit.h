// SPDX-License-Identifier: MIT
// The end of a program on Wayland, without Qt's disconnect.
#pragma once

// Qt's Wayland plugin (Qt 6.4 and 6.8 alike) can wait for ever while it
// disconnects: when the main thread has prepared a read for Qt's event
// thread just before the application is destroyed, that thread may quit
// without cancelling it, and Qt's second event thread then waits in
// wl_display_read_events for a reader that never comes, while the main
// thread waits for that thread. A busy machine makes the moment likely.
// So on Wayland, once the windows are gone, the program ends with Status
// here, after flushing its output; the compositor drops the connection with
// the process. Elsewhere this returns, and the program ends as usual.
//
// Not yet checked with Qt 6.11.2 (Debian testing), whose Wayland tests stop
// before the exits that hung.
// Seen with Qt 6.4.2 (Debian 12, weston 10.0.1: 2 of 4 exits hung with Qt's
// first event thread starved on one core) and Qt 6.8.2 (Debian 13, weston
// 14.0.2: the hide stress program, about 1 run in 9 on a loaded machine).
// Found with gdb on the hung process (the main thread in ~QWaylandDisplay,
// the frame-queue thread in wl_display_read_events) and in qtwayland
// 6.8.2's EventThread. No Qt release is known to mend it, so no version
// gate.
void ExitWithoutDisconnectingOnWayland(int Status);
