// SPDX-License-Identifier: MIT
// Number to text on arbitrary 64-bit patterns, against the reference worked
// out from printf's exact digits.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "float_to_str_oracle.h"
#include "number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < sizeof(double)) return 0;
  double Value;
  std::memcpy(&Value, Data, sizeof Value);
  const std::u16string Text = FloatToStr(Value, TFormatSettings{u','});
  if (std::string(Text.begin(), Text.end()) != OracleFloatToStr(Value)) std::abort();
  return 0;
}
