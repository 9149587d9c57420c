// SPDX-License-Identifier: MIT
// Windows with Qt before 6.8: Qt's UI Automation bridge hands the text over
// as a changed description, which Narrator, NVDA and JAWS do not read out.
// What they speak as it comes is a notification event, raised here as Qt 6.8
// raises its own announcements, on the host provider of our own top-level
// window: a screen reader drops a notification whose element belongs to
// another program than the one it has the focus in.
//
// The three functions are looked up in UIAutomationCore.dll when first
// needed: MinGW-w64's headers may lack the notification call, and Windows
// before 10 1709 (Server 2016 among them) and older Wine do not export it.
// Where one is missing, the description changes as before.
//
// Built with Qt 6.4.2, the Windows build's Qt; the notifications were read
// back from Wine 10's UI Automation log (Wine 8 lacks the call). Built only
// before Qt 6.8 (CMakeLists.txt beside this file).
#include <QApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "Announcer.h"

// clang-format off: windows.h first, the others need what it declares.
#include <windows.h>
#include <oleauto.h>
#include <uiautomationcore.h>
// clang-format on

namespace {

// Their values in Windows' UIAutomationCoreApi.h, which older MinGW-w64
// headers lack.
constexpr int kNotificationKindOther = 4;
constexpr int kNotificationProcessingAll = 2;  // ImportantAll (0) would be assertive
// One for all of them: what a screen reader may tell the calculator's
// announcements apart by.
constexpr wchar_t kActivityId[] = L"Kalkulyator.Announcement";

using TClientsAreListening = BOOL(WINAPI*)();
using THostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using TRaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, int Kind, int Processing,
                                                 BSTR DisplayString, BSTR ActivityId);

struct TUiaCore {
  TClientsAreListening ClientsAreListening = nullptr;
  THostProviderFromHwnd HostProviderFromHwnd = nullptr;
  TRaiseNotificationEvent RaiseNotificationEvent = nullptr;
};

template <typename TFunction>
TFunction Resolve(HMODULE Library, const char* Name) {
  // Through void (*)(), which any function pointer may be cast to and from.
  return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(Library, Name)));
}

// Looked up once. The library stays loaded for the program's life (Qt's
// bridge uses it too), and only the system's copy is taken, never a DLL of
// that name beside the program or in the current folder.
const TUiaCore& UiaCore() {
  static const TUiaCore Core = [] {
    TUiaCore Found;
    if (HMODULE Library = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
      Found.ClientsAreListening = Resolve<TClientsAreListening>(Library, "UiaClientsAreListening");
      Found.HostProviderFromHwnd = Resolve<THostProviderFromHwnd>(Library, "UiaHostProviderFromHwnd");
      Found.RaiseNotificationEvent = Resolve<TRaiseNotificationEvent>(Library, "UiaRaiseNotificationEvent");
    }
    return Found;
  }();
  return Core;
}

struct TFreeString {
  void operator()(OLECHAR* String) const { SysFreeString(String); }
};
using TString = std::unique_ptr<OLECHAR, TFreeString>;

struct TRelease {
  void operator()(IRawElementProviderSimple* Provider) const { Provider->Release(); }
};
using TProvider = std::unique_ptr<IRawElementProviderSimple, TRelease>;

// The window that has the focus in this program: the calculator's, or the
// message box's while it is shown.
HWND OwnTopLevelWindow() {
  QWidget* Focused = QApplication::focusWidget();
  QWidget* Window = Focused ? Focused->window() : QApplication::activeWindow();
  const QWindow* Handle = Window ? Window->windowHandle() : nullptr;
  return Handle ? reinterpret_cast<HWND>(Handle->winId()) : nullptr;
}

}  // namespace

bool TAnnouncer::SayThroughPlatform(const QString& Text) {
  const TUiaCore& Core = UiaCore();
  if (!Core.ClientsAreListening || !Core.HostProviderFromHwnd || !Core.RaiseNotificationEvent) return false;
  if (!Core.ClientsAreListening()) return true;  // nobody to hear it: nothing raised
  const HWND Window = OwnTopLevelWindow();
  if (!Window) return false;
  IRawElementProviderSimple* Host = nullptr;
  if (FAILED(Core.HostProviderFromHwnd(Window, &Host)) || !Host) return false;
  const TProvider Provider(Host);
  const TString DisplayString(
      SysAllocStringLen(reinterpret_cast<const OLECHAR*>(Text.utf16()), static_cast<UINT>(Text.size())));
  const TString ActivityId(SysAllocString(kActivityId));
  return DisplayString && ActivityId &&
         SUCCEEDED(Core.RaiseNotificationEvent(Provider.get(), kNotificationKindOther, kNotificationProcessingAll,
                                               DisplayString.get(), ActivityId.get()));
}
