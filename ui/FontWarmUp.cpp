// SPDX-License-Identifier: MIT
#include "FontWarmUp.h"

#if KALKULYATOR_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

TFontWarmUp::TFontWarmUp() {
#if KALKULYATOR_HAS_FONTCONFIG
  // fontconfig is thread-safe; Qt's own FcInit() later returns at once.
  FThread = std::thread([] { FcInit(); });
#endif
}

TFontWarmUp::~TFontWarmUp() { Wait(); }

void TFontWarmUp::Wait() {
  if (FThread.joinable()) FThread.join();
}
