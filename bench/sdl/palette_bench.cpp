// A whole 640 x 480 page (and a 640 x 350 one) through the 16-colour table
// into window pixels, each way the converter has.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "backends/common/palette_converter.h"

namespace {

using Method = grani::common::PaletteConverter::Method;

void ConvertPage(benchmark::State& state, Method method, int rows) {
  std::vector<uint8_t> page(size_t(640) * size_t(rows));
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t((i * 7 + i / 640) & 15);
  std::vector<uint32_t> argb(page.size());
  const auto methods = grani::common::PaletteConverter::Available();
  if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
    state.SkipWithError("this processor cannot");
    return;
  }
  const grani::common::PaletteConverter converter(method);
  for (auto _ : state) {
    converter.Convert(page.data(), 640, argb.data(), 640 * 4, 640, rows);
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

void BM_ConvertPageAvx512(benchmark::State& state) { ConvertPage(state, Method::Avx512, int(state.range(0))); }
void BM_ConvertPageAvx2(benchmark::State& state) { ConvertPage(state, Method::Avx2, int(state.range(0))); }
void BM_ConvertPageSsse3(benchmark::State& state) { ConvertPage(state, Method::Ssse3, int(state.range(0))); }
void BM_ConvertPageTable(benchmark::State& state) { ConvertPage(state, Method::Table, int(state.range(0))); }

BENCHMARK(BM_ConvertPageAvx512)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertPageAvx2)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertPageSsse3)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertPageTable)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);

}  // namespace
