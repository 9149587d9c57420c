// SPDX-License-Identifier: MIT
// Number text against the standard library's conversions, on the kind of
// values a calculator shows.

#include <benchmark/benchmark.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "number_text.h"

namespace {

const std::vector<double>& Values() {
  static const std::vector<double> Cached = [] {
    std::mt19937_64 Random(42);
    std::vector<double> Out;
    for (int i = 0; i < 4096; ++i) {
      const double A = double(Random() % 1000000), B = double(Random() % 1000 + 1);
      Out.push_back(i % 4 == 0 ? A : A / B * (i % 3 == 0 ? 1e-7 : 1.0));
    }
    return Out;
  }();
  return Cached;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> Cached = [] {
    std::vector<std::string> Out;
    char Buffer[64];
    for (double Value : Values()) {
      std::snprintf(Buffer, sizeof Buffer, "%.15g", Value);
      Out.push_back(Buffer);
    }
    return Out;
  }();
  return Cached;
}

const std::vector<std::u16string>& Texts16() {
  static const std::vector<std::u16string> Cached = [] {
    std::vector<std::u16string> Out;
    for (const std::string& Text : Texts()) Out.emplace_back(Text.begin(), Text.end());
    return Out;
  }();
  return Cached;
}

void BM_FloatToStr(benchmark::State& State) {
  const TFormatSettings Settings{u'.'};
  size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(FloatToStr(Values()[i++ % Values().size()], Settings));
  }
}
BENCHMARK(BM_FloatToStr);

void BM_ToCharsGeneral15(benchmark::State& State) {
  char Buffer[64];
  size_t i = 0;
  for (auto _ : State) {
    auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Values()[i++ % Values().size()],
                                std::chars_format::general, 15);
    benchmark::DoNotOptimize(Result);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ToCharsGeneral15);

void BM_Snprintf15g(benchmark::State& State) {
  char Buffer[64];
  size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(std::snprintf(Buffer, sizeof Buffer, "%.15g", Values()[i++ % Values().size()]));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Snprintf15g);

void BM_StrToFloatDef(benchmark::State& State) {
  const TFormatSettings Settings{u'.'};
  size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(StrToFloatDef(Texts16()[i++ % Texts16().size()], 0, Settings));
  }
}
BENCHMARK(BM_StrToFloatDef);

void BM_FromChars(benchmark::State& State) {
  size_t i = 0;
  for (auto _ : State) {
    const std::string& Text = Texts()[i++ % Texts().size()];
    double Value = 0;
    benchmark::DoNotOptimize(std::from_chars(Text.data(), Text.data() + Text.size(), Value));
    benchmark::DoNotOptimize(Value);
  }
}
BENCHMARK(BM_FromChars);

void BM_Strtod(benchmark::State& State) {
  std::setlocale(LC_NUMERIC, "C");
  size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(std::strtod(Texts()[i++ % Texts().size()].c_str(), nullptr));
  }
}
BENCHMARK(BM_Strtod);

// A display of a million typed digits, read back: linear in its length.
void BM_StrToFloatDefLongText(benchmark::State& State) {
  const std::u16string Text(size_t(State.range(0)), u'7');
  for (auto _ : State) benchmark::DoNotOptimize(StrToFloatDef(Text, 0, TFormatSettings{}));
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_StrToFloatDefLongText)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity();

}  // namespace
