// SPDX-License-Identifier: MIT
#pragma once

// Whether the window certainly has no display to open, before Qt tries:
// where Qt would pick its X11 platform (nothing chosen with QT_QPA_PLATFORM
// or -platform, no Wayland session) and neither DISPLAY nor WAYLAND_DISPLAY
// names a display server, nor is there a Wayland server at its default
// socket. Qt's own attempt then only fails, with messages about its plugins
// and the locale that mislead more than they tell. Never so on Windows.
bool CertainlyNoDisplay(int argc, char* argv[]);
