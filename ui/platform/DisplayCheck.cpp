// SPDX-License-Identifier: MIT
#include "DisplayCheck.h"

#include <cstdlib>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>

namespace {

bool Set(const char* Name) {
  const char* const Value = std::getenv(Name);
  return Value && *Value;
}

}  // namespace
#endif

bool CertainlyNoDisplay(int argc, char* argv[]) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  return false;
#else
  // A platform asked for (offscreen, minimal, vnc, wayland...) is Qt's to try.
  if (Set("QT_QPA_PLATFORM")) return false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return false;
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return false;
  // A Wayland session's Qt tries Wayland, which without WAYLAND_DISPLAY
  // connects to the default socket.
  const char* const SessionType = std::getenv("XDG_SESSION_TYPE");
  if (SessionType && std::strcmp(SessionType, "wayland") == 0) return false;
  if (Set("XDG_RUNTIME_DIR")) {
    struct stat Socket;
    if (stat((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/wayland-0").c_str(), &Socket) == 0)
      return false;
  }
  return true;
#endif
}
