// SPDX-License-Identifier: MIT
// uia_probe: what a screen reader learns of a window through UI Automation,
// for the tests under Wine. Asks for the shown top-level window with the
// exact title as a UI Automation client does (which is also what wakes a
// Qt program's accessibility up), and prints the window's handle
// ("handle" and its value in hexadecimal, as Wine's log writes it), then the
// window and each element below it, one a line: its control type, a tab,
// its name, in UTF-8.
// Usage: uia_probe.exe TITLE
//        Exit status 1 if there is no such window, 3 if UI Automation
//        cannot be asked (what failed is said on standard error).

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The parts of the UI Automation client interfaces the probe calls, in the
// order of their tables (UIAutomationClient.idl); the slots before and
// between them are never called. Debian 12's MinGW-w64 headers lack them.
// Outside any unnamed namespace, as in Windows' headers: for a class only
// this file could derive from, the compiler would take a call through it
// for one that cannot happen.
struct IUIAutomationCondition : IUnknown {};
struct IUIAutomationElement;
struct IUIAutomationElementArray : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Length(int* Length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetElement(int Index, IUIAutomationElement** Element) = 0;
};
struct IUIAutomationElement : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirst(int, IUIAutomationCondition*, IUIAutomationElement**) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAll(int Scope, IUIAutomationCondition* Condition,
                                            IUIAutomationElementArray** Found) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPattern() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedParent() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedChildren() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* ControlType) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType(BSTR*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* Name) = 0;
};
struct IUIAutomation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CompareElements() = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement(IUIAutomationElement**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND Window, IUIAutomationElement** Element) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUIAutomationCondition** Condition) = 0;
};

namespace {

constexpr CLSID kCUIAutomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID kIUIAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr int kTreeScopeSubtree = 7;  // the element and all below it
// What a client asks a window for with WM_GETOBJECT (UIAutomationCoreApi.h,
// which C++ cannot include in Debian 12's MinGW-w64).
constexpr LPARAM kUiaRootObjectId = -25;

// The control types a Qt Widgets window has, by the names Windows gives them.
struct TControlType {
  int Id;
  const char* Name;
};
constexpr TControlType kControlTypes[] = {
    {50000, "Button"},   {50002, "CheckBox"}, {50004, "Edit"},      {50009, "Menu"},
    {50010, "MenuBar"},  {50011, "MenuItem"}, {50020, "Text"},      {50025, "Custom"},
    {50026, "Group"},    {50032, "Window"},   {50033, "Pane"},      {50038, "Separator"},
};

std::string ControlTypeName(int Id) {
  for (const TControlType& Type : kControlTypes)
    if (Type.Id == Id) return Type.Name;
  return std::to_string(Id);
}

std::string Utf8(const wchar_t* Text, int Length) {
  const int Size = WideCharToMultiByte(CP_UTF8, 0, Text, Length, nullptr, 0, nullptr, nullptr);
  std::string Result(static_cast<size_t>(Size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text, Length, Result.data(), Size, nullptr, nullptr);
  return Result;
}

// "ControlType<TAB>Name" of one element ("?" for what could not be read).
std::string Describe(IUIAutomationElement* Element) {
  int ControlType = 0;
  std::string Line = SUCCEEDED(Element->get_CurrentControlType(&ControlType)) ? ControlTypeName(ControlType) : "?";
  Line += '\t';
  BSTR Name = nullptr;
  if (SUCCEEDED(Element->get_CurrentName(&Name)) && Name)
    Line += Utf8(Name, static_cast<int>(SysStringLen(Name)));
  else
    Line += '?';
  SysFreeString(Name);
  return Line;
}

int Fail(const char* What, HRESULT Result) {
  std::fprintf(stderr, "uia_probe: %s failed (0x%08lx)\n", What, static_cast<unsigned long>(Result));
  return 3;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uia_probe TITLE\n");
    return 2;
  }
  const HWND Window = FindWindowW(nullptr, argv[1]);
  if (Window == nullptr || !IsWindowVisible(Window)) {
    std::printf("no window\n");
    return 1;
  }
  std::printf("handle %016llX\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(Window)));
  std::fflush(stdout);
  HRESULT Result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(Result)) return Fail("CoInitializeEx", Result);
  IUIAutomation* Automation = nullptr;
  Result = CoCreateInstance(kCUIAutomation, nullptr, CLSCTX_INPROC_SERVER, kIUIAutomation,
                            reinterpret_cast<void**>(&Automation));
  if (FAILED(Result)) {
    // No client to ask with (Wine before 9 has none): the window is still
    // asked for its provider, as a client's first question, so that the
    // program's accessibility starts as it does for a screen reader.
    DWORD_PTR Answer = 0;
    SendMessageTimeoutW(Window, WM_GETOBJECT, 0, kUiaRootObjectId, SMTO_ABORTIFHUNG, 5000,
                        &Answer);
    return Fail("CoCreateInstance(CUIAutomation)", Result);
  }
  IUIAutomationElement* Root = nullptr;
  Result = Automation->ElementFromHandle(Window, &Root);
  if (FAILED(Result) || !Root) return Fail("IUIAutomation::ElementFromHandle", Result);
  IUIAutomationCondition* All = nullptr;
  Result = Automation->CreateTrueCondition(&All);
  if (FAILED(Result)) return Fail("IUIAutomation::CreateTrueCondition", Result);
  IUIAutomationElementArray* Found = nullptr;
  Result = Root->FindAll(kTreeScopeSubtree, All, &Found);
  if (FAILED(Result) || !Found) return Fail("IUIAutomationElement::FindAll", Result);
  int Count = 0;
  Found->get_Length(&Count);
  for (int Index = 0; Index < Count; ++Index) {
    IUIAutomationElement* Element = nullptr;
    if (FAILED(Found->GetElement(Index, &Element)) || !Element) continue;
    std::printf("%s\n", Describe(Element).c_str());
    Element->Release();
  }
  Found->Release();
  All->Release();
  Root->Release();
  Automation->Release();
  CoUninitialize();
  return 0;
}
