// SPDX-License-Identifier: MIT
// window_probe: what Windows itself knows of a top-level window, for the
// tests under Wine. Finds the window by its exact title and prints, one per
// line: its outer size, the smallest and largest size the sizing loop would
// allow, asked through WM_GETMINMAXINFO as Windows asks when the user drags
// the frame.
// Usage: window_probe.exe TITLE     Exit status 1 if there is no such window.

#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_probe TITLE\n");
    return 2;
  }
  const HWND Window = FindWindowW(nullptr, argv[1]);
  if (Window == nullptr) {
    std::printf("no window\n");
    return 1;
  }
  RECT Frame{};
  GetWindowRect(Window, &Frame);
  std::printf("size %ldx%ld\n", Frame.right - Frame.left, Frame.bottom - Frame.top);

  MINMAXINFO Limits{};
  Limits.ptMinTrackSize = {1, 1};
  Limits.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessageW(Window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Limits));
  std::printf("min %ldx%ld\n", Limits.ptMinTrackSize.x, Limits.ptMinTrackSize.y);
  std::printf("max %ldx%ld\n", Limits.ptMaxTrackSize.x, Limits.ptMaxTrackSize.y);

  return 0;
}
