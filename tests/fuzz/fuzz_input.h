// SPDX-License-Identifier: MIT
// Turning a fuzzer's bytes into what the calculator takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The decimal separators worth trying: the two common ones and a non-ASCII one.
inline char16_t PickSeparator(uint8_t Byte) {
  constexpr char16_t Separators[] = {u',', u'.', u'\u066B', u'\u00B7'};
  return Separators[Byte % 4];
}

// Bytes read pairwise as UTF-16 code units, lone surrogates and all.
inline std::u16string Utf16FromBytes(const uint8_t* Data, size_t Size) {
  std::u16string Text;
  Text.reserve(Size / 2);
  for (size_t i = 0; i + 1 < Size; i += 2) Text.push_back(char16_t(Data[i] | (Data[i + 1] << 8)));
  return Text;
}
