// SPDX-License-Identifier: MIT
// The Wayland objects behind a Qt window, for the few requests Qt does not
// make itself.
#pragma once

#include <QGuiApplication>
#include <QWindow>

#if KALKULYATOR_HAS_WAYLAND
#include <qpa/qplatformnativeinterface.h>
#endif

// Whether the program runs on Wayland and is built to talk to it.
inline bool RunsOnWayland() {
#if KALKULYATOR_HAS_WAYLAND
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
#else
  return false;
#endif
}

#if KALKULYATOR_HAS_WAYLAND
// The window's object of the given kind ("surface", "xdg_toplevel"), or
// none while the window is not shown.
template <typename T>
T* WaylandObject(QWindow* Window, const char* Kind) {
  QPlatformNativeInterface* Native = QGuiApplication::platformNativeInterface();
  return Window && Native ? static_cast<T*>(Native->nativeResourceForWindow(Kind, Window)) : nullptr;
}
#endif
