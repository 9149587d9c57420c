// SPDX-License-Identifier: MIT
// window_probe: what Windows itself knows of a top-level window, for the
// tests under Wine. Finds the shown window with the exact title and prints,
// one per line: its outer size, its client area's size, the smallest and largest size the sizing
// loop would allow (asked through WM_GETMINMAXINFO as Windows asks when the
// user drags the frame), its frame's sizing border and title-bar buttons,
// and whether it is maximized. With "maximize" or "restore" it first sends
// what the title bar's button sends, and waits until Windows has done it.
// Usage: window_probe.exe TITLE [maximize|restore]
//        Exit status 1 if there is no such window.

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct TSearch {
  const wchar_t* Title;
  HWND Found;
};

BOOL CALLBACK MatchTitle(HWND Window, LPARAM Data) {
  auto* Search = reinterpret_cast<TSearch*>(Data);
  wchar_t Title[256] = {};
  GetWindowTextW(Window, Title, 256);
  if (IsWindowVisible(Window) && std::wcscmp(Title, Search->Title) == 0) {
    Search->Found = Window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: window_probe TITLE [maximize|restore]\n");
    return 2;
  }
  TSearch Search{argv[1], nullptr};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&Search));
  const HWND Window = Search.Found;
  if (Window == nullptr) {
    std::printf("no window\n");
    return 1;
  }
  if (argc == 3) {
    const bool Maximize = std::wcscmp(argv[2], L"maximize") == 0;
    SendMessageW(Window, WM_SYSCOMMAND, Maximize ? SC_MAXIMIZE : SC_RESTORE, 0);
    for (int i = 0; i < 100 && bool(IsZoomed(Window)) != Maximize; ++i) Sleep(50);
  }
  RECT Frame{};
  GetWindowRect(Window, &Frame);
  std::printf("size %ldx%ld\n", Frame.right - Frame.left, Frame.bottom - Frame.top);
  RECT Client{};
  GetClientRect(Window, &Client);
  std::printf("client %ldx%ld\n", Client.right, Client.bottom);

  MINMAXINFO Limits{};
  Limits.ptMinTrackSize = {1, 1};
  Limits.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessageW(Window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Limits));
  std::printf("min %ldx%ld\n", Limits.ptMinTrackSize.x, Limits.ptMinTrackSize.y);
  std::printf("max %ldx%ld\n", Limits.ptMaxTrackSize.x, Limits.ptMaxTrackSize.y);

  const LONG_PTR Style = GetWindowLongPtrW(Window, GWL_STYLE);
  std::printf("sizing border %d\n", (Style & WS_THICKFRAME) != 0);
  std::printf("minimize button %d\n", (Style & WS_MINIMIZEBOX) != 0);
  std::printf("maximize button %d\n", (Style & WS_MAXIMIZEBOX) != 0);
  std::printf("maximized %d\n", IsZoomed(Window) != 0);
  std::printf("screen %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return 0;
}
