// SPDX-License-Identifier: MIT
// Loading the system's font configuration is a quarter of the calculator's
// start-up work and needs no window, so it runs on another core while the
// main thread connects to the display. Qt then finds it ready.
#pragma once

#include <thread>

class TFontWarmUp {
 public:
  TFontWarmUp();
  ~TFontWarmUp();
  TFontWarmUp(const TFontWarmUp&) = delete;
  TFontWarmUp& operator=(const TFontWarmUp&) = delete;

  // Waits until the configuration is loaded; call before the first font is
  // used, or Qt would load a second copy of it.
  void Wait();

 private:
  std::thread FThread;
};
