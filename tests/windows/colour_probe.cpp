// SPDX-License-Identifier: MIT
// colour_probe: what Windows (Wine) says of the system's colours and of its
// high contrast, for high_contrast_test.sh. Prints, one per line, the
// high-contrast flags (SPI_GETHIGHCONTRAST's dwFlags, in hex) and then
// NAME #rrggbb for the system colours Qt makes its palette of. With "on",
// it first asks for high contrast (SPI_SETHIGHCONTRAST, HCF_HIGHCONTRASTON)
// and prints whether the call succeeded.
// Usage: colour_probe.exe [on]

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t* argv[]) {
  if (argc > 2 || (argc == 2 && std::wcscmp(argv[1], L"on") != 0)) {
    std::fprintf(stderr, "usage: colour_probe [on]\n");
    return 2;
  }
  if (argc == 2) {
    HIGHCONTRASTW Wanted = {};
    Wanted.cbSize = sizeof(Wanted);
    Wanted.dwFlags = HCF_HIGHCONTRASTON;
    const BOOL Set = SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(Wanted), &Wanted, SPIF_SENDCHANGE);
    std::printf("set %s\n", Set ? "succeeded" : "failed");
  }
  HIGHCONTRASTW Contrast = {};
  Contrast.cbSize = sizeof(Contrast);
  if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(Contrast), &Contrast, 0)) {
    std::fprintf(stderr, "colour_probe: SPI_GETHIGHCONTRAST failed\n");
    return 1;
  }
  std::printf("flags %#lx\n", static_cast<unsigned long>(Contrast.dwFlags));
  const struct {
    const char* Name;
    int Index;
  } Colours[] = {{"Window", COLOR_WINDOW},      {"WindowText", COLOR_WINDOWTEXT},
                 {"ButtonFace", COLOR_BTNFACE}, {"ButtonText", COLOR_BTNTEXT},
                 {"Hilight", COLOR_HIGHLIGHT},  {"HilightText", COLOR_HIGHLIGHTTEXT}};
  for (const auto& Colour : Colours) {
    const COLORREF Value = GetSysColor(Colour.Index);
    std::printf("%s #%02x%02x%02x\n", Colour.Name, GetRValue(Value), GetGValue(Value), GetBValue(Value));
  }
  return 0;
}
