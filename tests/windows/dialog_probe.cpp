// SPDX-License-Identifier: MIT
// dialog_probe: the texts a user reads on the screen, for the installer's
// tests under Wine. Writes to OUTPUT_FILE, as UTF-8, every visible top-level
// window's title and the texts of its visible controls (each cut at 300
// characters), one a line:
//   window <title>
//     <class>: <text>
// Usage: dialog_probe.exe OUTPUT_FILE

#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& Text) {
  if (Text.empty()) return {};
  const int Size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string Bytes(static_cast<size_t>(Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Bytes.data(), Size, nullptr,
                      nullptr);
  return Bytes;
}

// A window's text on one line.
std::wstring TextOf(HWND Window) {
  wchar_t Buffer[301] = {};
  SendMessageTimeoutW(Window, WM_GETTEXT, 301, reinterpret_cast<LPARAM>(Buffer), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
  std::wstring Text = Buffer;
  for (wchar_t& C : Text)
    if (C == L'\r' || C == L'\n') C = L' ';
  return Text;
}

BOOL CALLBACK AddControl(HWND Control, LPARAM Lines) {
  if (!IsWindowVisible(Control)) return TRUE;
  wchar_t Class[64] = {};
  GetClassNameW(Control, Class, 64);
  const std::wstring Text = TextOf(Control);
  if (!Text.empty()) *reinterpret_cast<std::string*>(Lines) += "  " + Utf8(Class) + ": " + Utf8(Text) + "\n";
  return TRUE;
}

BOOL CALLBACK AddWindow(HWND Window, LPARAM Lines) {
  if (!IsWindowVisible(Window)) return TRUE;
  *reinterpret_cast<std::string*>(Lines) += "window " + Utf8(TextOf(Window)) + "\n";
  EnumChildWindows(Window, AddControl, Lines);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) return 2;
  std::string Lines;
  EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&Lines));
  const HANDLE Output = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD Written = 0;
  if (Output == INVALID_HANDLE_VALUE ||
      !WriteFile(Output, Lines.data(), static_cast<DWORD>(Lines.size()), &Written, nullptr))
    return 1;
  CloseHandle(Output);
  return 0;
}
