// SPDX-License-Identifier: MIT
// console_probe: runs a console program in a console of its own, with the
// console's code page set, and writes what the console then shows, read back
// from its screen buffer, to a file as UTF-8 (one line a row, trailing spaces
// dropped). The first line of the file is the code page the console used.
// Usage: console_probe.exe CODE_PAGE OUTPUT_FILE PROGRAM.exe [ARGUMENTS...]
// Exit status: the program's, or 125 when the probe itself failed.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kProbeFailed = 125;

std::string Utf8(const std::wstring& Text) {
  if (Text.empty()) return {};
  const int Size = WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string Bytes(static_cast<size_t>(Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Bytes.data(), Size, nullptr,
                      nullptr);
  return Bytes;
}

// A command line that gives the program back these arguments.
std::wstring Quoted(const wchar_t* Argument) {
  std::wstring Text = L"\"";
  for (const wchar_t* C = Argument; *C; ++C) {
    if (*C == L'"') Text += L'\\';
    Text += *C;
  }
  return Text + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: console_probe CODE_PAGE OUTPUT_FILE PROGRAM.exe [ARGUMENTS...]\n");
    return 2;
  }
  const UINT CodePage = static_cast<UINT>(_wtoi(argv[1]));
  FreeConsole();
  if (!AllocConsole()) return kProbeFailed;
  if (!SetConsoleOutputCP(CodePage) || !SetConsoleCP(CodePage)) return kProbeFailed;

  std::wstring CommandLine = Quoted(argv[3]);
  for (int i = 4; i < argc; ++i) CommandLine += L" " + Quoted(argv[i]);
  STARTUPINFOW Startup{};
  Startup.cb = sizeof Startup;
  PROCESS_INFORMATION Process{};
  if (!CreateProcessW(argv[3], CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup,
                      &Process))
    return kProbeFailed;
  WaitForSingleObject(Process.hProcess, INFINITE);
  DWORD Status = kProbeFailed;
  GetExitCodeProcess(Process.hProcess, &Status);
  CloseHandle(Process.hThread);
  CloseHandle(Process.hProcess);

  const HANDLE Screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO Info{};
  if (Screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(Screen, &Info)) return kProbeFailed;
  std::string Shown = std::to_string(GetConsoleOutputCP()) + "\n";
  for (SHORT Row = 0; Row <= Info.dwCursorPosition.Y; ++Row) {
    std::wstring Line(static_cast<size_t>(Info.dwSize.X), L' ');
    DWORD Read = 0;
    if (!ReadConsoleOutputCharacterW(Screen, Line.data(), static_cast<DWORD>(Line.size()), COORD{0, Row},
                                     &Read))
      return kProbeFailed;
    Line.resize(Read);
    Line.erase(Line.find_last_not_of(L' ') + 1);
    Shown += Utf8(Line) + "\n";
  }

  const HANDLE Output = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD Written = 0;
  if (Output == INVALID_HANDLE_VALUE ||
      !WriteFile(Output, Shown.data(), static_cast<DWORD>(Shown.size()), &Written, nullptr))
    return kProbeFailed;
  CloseHandle(Output);
  return static_cast<int>(Status);
}
