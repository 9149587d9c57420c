// SPDX-License-Identifier: MIT
// FloatToStr's rule worked out another way, for the tests and the fuzzer:
// from the exact decimal digits that glibc's printf gives, rounded by hand on
// digit strings. Writes a comma as the decimal separator.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// No double has more than 767 significant digits, so "%.766e" is exact.
inline std::string OracleFloatToStr(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  if (Value == 0) return "0";
  char Exact[800];
  std::snprintf(Exact, sizeof Exact, "%.766e", std::fabs(Value));
  std::string Digits;
  const char* p = Exact;
  for (; *p != 'e'; ++p)
    if (*p != '.') Digits += *p;
  int Exponent = std::atoi(p + 1) + 1;  // value = 0.DIGITS * 10^Exponent

  // Adds one unit at the given digit count, carrying to the left.
  auto RoundUpAt = [&](std::string& D) {
    int k = int(D.size()) - 1;
    while (k >= 0 && D[k] == '9') D[k--] = '0';
    if (k < 0) {
      D.insert(D.begin(), '1');
      D.pop_back();
      ++Exponent;
    } else {
      ++D[k];
    }
  };
  // To nearest at 18 digits (a tie goes to even, though a tie never changes
  // the 15-digit result).
  std::string D18 = Digits.substr(0, 18);
  const std::string Tail = Digits.substr(18);
  const bool AboveHalf =
      Tail[0] > '5' || (Tail[0] == '5' && Tail.find_first_not_of('0', 1) != std::string::npos);
  const bool Half = Tail[0] == '5' && !AboveHalf;
  if (AboveHalf || (Half && (D18.back() - '0') % 2 == 1)) RoundUpAt(D18);
  // Half-up at 15 digits.
  std::string D15 = D18.substr(0, 15);
  if (D18[15] >= '5') RoundUpAt(D15);
  while (D15.size() > 1 && D15.back() == '0') D15.pop_back();

  std::string Text = Value < 0 ? "-" : "";
  if (Exponent >= -3 && Exponent <= 15) {
    // Place the point in a long zero-padded string, then trim.
    std::string Padded = std::string(4, '0') + D15 + std::string(16, '0');
    const size_t PointAt = 4 + size_t(Exponent);
    std::string Whole = Padded.substr(0, PointAt), Fraction = Padded.substr(PointAt);
    Whole.erase(0, std::min(Whole.find_first_not_of('0'), Whole.size()));
    Fraction.erase(Fraction.find_last_not_of('0') + 1);
    Text += (Whole.empty() ? "0" : Whole) + (Fraction.empty() ? "" : "," + Fraction);
  } else {
    Text +=
        D15.substr(0, 1) + (D15.size() > 1 ? "," + D15.substr(1) : "") + "E" + std::to_string(Exponent - 1);
  }
  return Text;
}
