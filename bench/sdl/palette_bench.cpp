// A whole 640 x 480 page (and a 640 x 350 one) through the 16-colour table
// into window pixels, each way the converter has; and a 640 x 350 page mixed
// to 480 rows from its colour numbers, each way the row mixer has, beside
// the old way (converted, then mixed as ARGB rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "backends/common/indexed_row_mix.h"
#include "backends/common/palette_converter.h"
#include "backends/common/row_blend.h"

namespace {

using Method = grani::common::PaletteConverter::Method;

// Times one way of converting a page of 640 x rows colour numbers. Both buffers are allocated
// before the loop, so only the conversion is timed.
void ConvertPage(benchmark::State& state, Method method, int rows) {
  std::vector<uint8_t> page(size_t(640) * size_t(rows));
  // 7 is odd, so any 16 neighbouring pixels of a row hold all 16 colours. 640 * 7 is a multiple of
  // 16, so each row starts one colour later: row 0 runs 0, 7, 14, 5 and row 1 runs 1, 8, 15, 6.
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t((i * 7 + i / 640) & 15);
  std::vector<uint32_t> argb(page.size());
  // The method is looked up before a converter is built with it, so a processor without those
  // instructions reports a skip and never runs them.
  const auto methods = grani::common::PaletteConverter::Available();
  if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
    state.SkipWithError("this processor cannot");
    return;
  }
  const grani::common::PaletteConverter converter(method);
  for (auto _ : state) {
    // The output pitch is in bytes, 640 * 4 = 2560, though argb counts whole pixels.
    converter.Convert(page.data(), 640, argb.data(), 640 * 4, 640, rows);
    // Nothing reads argb afterwards; these two calls keep the compiler from dropping the writes.
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  // Counts the colour numbers read, one byte a pixel, not the four bytes written: 480 rows give
  // 307200 an iteration, so the rate reads as pixels a second.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

void BM_ConvertPageAvx512(benchmark::State& state) { ConvertPage(state, Method::Avx512, int(state.range(0))); }
void BM_ConvertPageAvx2(benchmark::State& state) { ConvertPage(state, Method::Avx2, int(state.range(0))); }
void BM_ConvertPageSsse3(benchmark::State& state) { ConvertPage(state, Method::Ssse3, int(state.range(0))); }
void BM_ConvertPageTable(benchmark::State& state) { ConvertPage(state, Method::Table, int(state.range(0))); }

// The argument is the number of rows.
BENCHMARK(BM_ConvertPageAvx512)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertPageAvx2)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertPageSsse3)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertPageTable)->Arg(480)->Arg(350)->Unit(benchmark::kMicrosecond);

// The same pattern as in ConvertPage, for the mixing benchmarks.
std::vector<uint8_t> Page(int rows) {
  std::vector<uint8_t> page(size_t(640) * size_t(rows));
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t((i * 7 + i / 640) & 15);
  return page;
}

using MixMethod = grani::common::IndexedRowMixer::Method;

// Stretches 350 rows to 480 * hscale, one MixRow call for each output row. At scale 2 that is 960
// rows of 1280 pixels.
void MixPage(benchmark::State& state, MixMethod method) {
  const int hscale = int(state.range(0)), outRows = 480 * hscale, outW = 640 * hscale;
  const std::vector<uint8_t> page = Page(350);
  // One entry for each output row, worked out once outside the timing: the two page rows to mix
  // and their weight.
  const auto mixes = grani::common::RowMixes(350, outRows);
  std::vector<uint32_t> out(size_t(outW) * size_t(outRows));
  const auto methods = grani::common::IndexedRowMixer::Available();
  if (std::find(methods.begin(), methods.end(), method) == methods.end()) {
    state.SkipWithError("this processor cannot");
    return;
  }
  const grani::common::IndexedRowMixer mixer(method);
  for (auto _ : state) {
    for (int y = 0; y < outRows; ++y) {
      const auto& m = mixes[size_t(y)];
      // Source rows lie 640 apart but output rows outW apart: at scale 2, row 3 starts at
      // out[3840].
      mixer.MixRow(&page[size_t(m.a) * 640], &page[size_t(m.b) * 640], m.weight, &out[size_t(y) * size_t(outW)], 640,
                   hscale);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_MixPageAvx2(benchmark::State& state) { MixPage(state, MixMethod::Avx2); }
void BM_MixPageSsse3(benchmark::State& state) { MixPage(state, MixMethod::Ssse3); }
void BM_MixPagePlain(benchmark::State& state) { MixPage(state, MixMethod::Plain); }

// Converted rows mixed as ARGB, as before the mix took colour numbers.
void BM_MixPageConvertedArgb(benchmark::State& state) {
  const int hscale = int(state.range(0)), outRows = 480 * hscale, outW = 640 * hscale;
  const std::vector<uint8_t> page = Page(350);
  const auto mixes = grani::common::RowMixes(350, outRows);
  std::vector<uint32_t> argb(page.size()), out(size_t(outW) * size_t(outRows));
  // No method is named here, so there is no availability check and no skip.
  const grani::common::PaletteConverter converter;
  for (auto _ : state) {
    // Inside the loop because this way pays for the conversion with every picture; the whole page
    // is done first, as the mixing below reads its rows from argb.
    converter.Convert(page.data(), 640, argb.data(), 640 * 4, 640, 350);
    for (int y = 0; y < outRows; ++y) {
      const auto& m = mixes[size_t(y)];
      grani::common::MixRow(&argb[size_t(m.a) * 640], &argb[size_t(m.b) * 640], m.weight,
                            &out[size_t(y) * size_t(outW)], 640, hscale);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The scale is hscale, widening and heightening the output alike.
BENCHMARK(BM_MixPageAvx2)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixPageSsse3)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixPagePlain)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixPageConvertedArgb)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
