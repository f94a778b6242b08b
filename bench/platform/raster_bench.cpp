// The raster primitives at the sizes the programs use them: a 200 x 200 bar,
// clearing a 640 x 350 page, a small filled face, a line of text, random
// lines across the screen, and saving and restoring a 64 x 64 rectangle.
// The face, the text and the rectangle each have a floor beside them (the
// same bytes written by memset or memcpy, a row at a time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "bench/common/floors.h"
#include "platform/cp866.h"
#include "platform/graph.h"

namespace grani {
namespace {

// Graph holds its pages inline; keep it off the stack.
std::unique_ptr<Graph> MakeGraph(int16_t mode) {
  auto g = std::make_unique<Graph>();
  g->SetGraphMode(mode);
  return g;
}

void BM_Bar200x200(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  int colour = 0;
  for (auto _ : state) {
    g->SetFillStyle(SolidFill, ++colour & 15);
    g->Bar(100, 100, 299, 299);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Bar200x200);

// The worst case: a new background colour every time, so the whole page is
// rewritten (224,000 bytes).
void BM_ClearDevice640x350Repaint(benchmark::State& state) {
  auto g = MakeGraph(VGAMed);
  int colour = 0;
  for (auto _ : state) {
    g->SetBkColor(++colour & 1);
    g->ClearDevice();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearDevice640x350Repaint);

// The viewer's frame: the hidden page is cleared after a picture was drawn
// on it (here a 200 x 200 face); only the part drawn since is rewritten.
void BM_ClearDevice640x350AfterPicture(benchmark::State& state) {
  auto g = MakeGraph(VGAMed);
  for (auto _ : state) {
    state.PauseTiming();
    g->Bar(200, 70, 399, 269);
    state.ResumeTiming();
    g->ClearDevice();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearDevice640x350AfterPicture);

struct Pentagon {
  Point points[5];
  Pentagon() {
    for (int i = 0; i < 5; ++i) {
      const double a = 2 * M_PI * i / 5;
      points[i] = {int16_t(std::lround(300 + 24 * std::cos(a))), int16_t(std::lround(200 + 24 * std::sin(a)))};
    }
  }
};

void BM_FillPoly5Points48Across(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  const Pentagon face;
  int colour = 0;
  for (auto _ : state) {
    g->SetFillStyle(SolidFill, ++colour & 15);
    g->FillPoly(5, face.points);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillPoly5Points48Across);

// Its floor: the rows the face and its outline cover, one memset each.
void BM_FillPoly5Points48AcrossFloor(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  const std::vector<uint8_t> blank(size_t(g->Width()) * g->Height(), 0);
  g->FillPoly(5, Pentagon().points);
  const std::vector<bench::Run> runs = bench::ChangedRuns(blank.data(), g->PagePixels(0), g->Width(), g->Height());
  std::vector<uint8_t> page(blank);
  for (auto _ : state) {
    bench::WriteRuns(page.data(), runs);
    benchmark::ClobberMemory();
  }
  state.counters["rows"] = double(runs.size());
}
BENCHMARK(BM_FillPoly5Points48AcrossFloor);

void BM_OutTextXY20Chars(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  const auto text = "послание : файл 1.pl"_cp;
  static_assert(text.size() == 20);
  for (auto _ : state) {
    g->OutTextXY(10, 470, text);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OutTextXY20Chars);

// Its floor: the text's box, 160 x 8 pixels, filled by a memset a row.
void BM_OutTextXY20CharsFloor(benchmark::State& state) {
  std::vector<uint8_t> page(640 * 480, 0);
  std::vector<bench::Run> runs;
  for (int y = 470; y < 478; ++y) runs.push_back({size_t(y) * 640 + 10, 160, 15});
  for (auto _ : state) {
    bench::WriteRuns(page.data(), runs);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OutTextXY20CharsFloor);

void BM_LineRandom640x480(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  std::mt19937 rng(1);
  std::vector<std::array<int16_t, 4>> lines(4096);
  for (auto& l : lines) l = {int16_t(rng() % 640), int16_t(rng() % 480), int16_t(rng() % 640), int16_t(rng() % 480)};
  size_t i = 0;
  for (auto _ : state) {
    const auto& l = lines[i++ & 4095];
    g->Line(l[0], l[1], l[2], l[3]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineRandom640x480);

// The lines of a model's faces: 4 to 30 pixels in any direction, all inside
// the page, as the projection views and the viewer's outlines draw them.
void BM_LineShort(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  std::mt19937 rng(3);
  std::vector<std::array<int16_t, 4>> lines(4096);
  for (auto& l : lines) {
    const int x = 40 + int(rng() % 560), y = 40 + int(rng() % 400);
    const double a = (rng() % 3600) * M_PI / 1800, r = 4 + rng() % 27;
    l = {int16_t(x), int16_t(y), int16_t(std::lround(x + r * std::cos(a))), int16_t(std::lround(y + r * std::sin(a)))};
  }
  size_t i = 0;
  for (auto _ : state) {
    const auto& l = lines[i++ & 4095];
    g->Line(l[0], l[1], l[2], l[3]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineShort);

void BM_LineClippedByViewport(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  g->SetViewPort(20, 30, 220, 230, true);
  std::mt19937 rng(2);
  std::vector<std::array<int16_t, 4>> lines(4096);
  for (auto& l : lines)
    l = {int16_t(int(rng() % 800) - 300), int16_t(int(rng() % 800) - 300), int16_t(int(rng() % 800) - 300),
         int16_t(int(rng() % 800) - 300)};
  size_t i = 0;
  for (auto _ : state) {
    const auto& l = lines[i++ & 4095];
    g->Line(l[0], l[1], l[2], l[3]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LineClippedByViewport);

void BM_GetPutImage64x64(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  Picture image;
  for (auto _ : state) {
    g->GetImage(100, 100, 163, 163, image);
    g->PutImage(300, 200, image, NormalPut);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GetPutImage64x64);

// Its floors: the same 64 rows copied out and back by memcpy, the row's
// length known only at run time (as GetImage and PutImage know it), and
// known to the compiler, which then copies each row inline.
template <typename Width>
void GetPutFloor(benchmark::State& state, Width width) {
  std::vector<uint8_t> page(640 * 480, 0), image(64 * 64);
  for (auto _ : state) {
    for (size_t r = 0; r < 64; ++r) std::memcpy(image.data() + r * width, page.data() + (100 + r) * 640 + 100, width);
    for (size_t r = 0; r < 64; ++r) std::memcpy(page.data() + (200 + r) * 640 + 300, image.data() + r * width, width);
    benchmark::ClobberMemory();
  }
}
void BM_GetPutImage64x64Floor(benchmark::State& state) {
  size_t width = 64;
  benchmark::DoNotOptimize(width);
  GetPutFloor<size_t>(state, width);
}
BENCHMARK(BM_GetPutImage64x64Floor);
void BM_GetPutImage64x64FloorFixedWidth(benchmark::State& state) {
  GetPutFloor(state, std::integral_constant<size_t, 64>());
}
BENCHMARK(BM_GetPutImage64x64FloorFixedWidth);

void BM_GetPutImage64x64PartlyOff(benchmark::State& state) {
  auto g = MakeGraph(VGAHi);
  Picture image;
  for (auto _ : state) {
    g->GetImage(600, 450, 663, 513, image);
    g->PutImage(-20, -30, image, NormalPut);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GetPutImage64x64PartlyOff);

void BM_Circle10(benchmark::State& state) {
  auto g = MakeGraph(VGAMed);
  for (auto _ : state) {
    g->Circle(320, 175, 10);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Circle10);

}  // namespace
}  // namespace grani
