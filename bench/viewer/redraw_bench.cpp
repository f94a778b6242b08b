// A full Redraw of the viewer (ClearDevice, Render, DrawButtons) on an
// 800-face model, a torus of 40 x 20 quadrilaterals, in outline and filled
// mode: once at a fixed angle, and turning 6 degrees a frame as "auto" does,
// so that the depth sort has work to do. Then the cost model: the turning
// frame at 100, 200, 400 and 800 faces of one torus size, and at 800 faces
// with the radii scaled so the filled area grows (counter "pixels": the
// picture's non-background pixels). The still filled frame has its floor
// beside it: the page and every face's rows written by memset.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/fixtures.h"
#include "bench/common/floors.h"

namespace {

using grani::bench::ViewerTorus;

void BM_Redraw(benchmark::State& state) {
  ViewerTorus run(state.range(0) != 0);
  for (auto _ : state) {
    run.viewer->Redraw();
    benchmark::DoNotOptimize(run.dos.graph.PagePixels(run.viewer->ActivePage));
  }
}
BENCHMARK(BM_Redraw)->ArgName("wire")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The floor of the still filled frame: the whole page cleared, then each
// face's rows (its interior and outline, found by drawing the face alone on
// a blank page) in draw order, a memset a row.
void BM_RedrawFloor(benchmark::State& state) {
  ViewerTorus run(false);
  const grani::Viewer& v = *run.viewer;
  auto scratch = std::make_unique<grani::Graph>();
  scratch->SetGraphMode(run.dos.graph.GetGraphMode());
  const size_t pageBytes = size_t(scratch->Width()) * scratch->Height();
  const std::vector<uint8_t> blank(pageBytes, 0);
  std::vector<grani::bench::Run> runs;
  for (int i = 1; i <= v.FaceCount; ++i) {
    const grani::Face& face = v.Faces[v.DrawOrder[i]];
    const int n = std::clamp<int>(face.count, 0, grani::Viewer::kMaxIndices);
    std::array<grani::Point, grani::Viewer::kMaxIndices> points;
    for (int j = 1; j <= n; ++j) points[size_t(j - 1)] = {v.Vertices[face.index[j]].sx, v.Vertices[face.index[j]].sy};
    scratch->SetFillStyle(grani::SolidFill, face.colour);
    scratch->SetColor(15);
    scratch->FillPoly(n, points.data());
    const auto faceRuns = grani::bench::ChangedRuns(blank.data(), scratch->PagePixels(0), scratch->Width(),
                                                    scratch->Height());
    runs.insert(runs.end(), faceRuns.begin(), faceRuns.end());
    scratch->ClearDevice();
  }
  std::vector<uint8_t> page(pageBytes);
  for (auto _ : state) {
    std::memset(page.data(), 0, pageBytes);
    grani::bench::WriteRuns(page.data(), runs);
    benchmark::ClobberMemory();
  }
  state.counters["faces"] = v.FaceCount;
  state.counters["rows"] = double(runs.size());
}
BENCHMARK(BM_RedrawFloor)->Unit(benchmark::kMicrosecond);

void Turning(benchmark::State& state, ViewerTorus& run) {
  for (auto _ : state) {
    run.viewer->View.AngleX = (run.viewer->View.AngleX + 6) % 360;
    run.viewer->Redraw();
    benchmark::DoNotOptimize(run.dos.graph.PagePixels(run.viewer->ActivePage));
  }
  state.counters["faces"] = run.viewer->FaceCount;
  state.counters["pixels"] = run.DrawnPixels();
}

void BM_RedrawTurning(benchmark::State& state) {
  ViewerTorus run(state.range(0) != 0);
  Turning(state, run);
}
BENCHMARK(BM_RedrawTurning)->ArgName("wire")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Faces of one torus: 10 x 10, 20 x 10, 20 x 20, 40 x 20.
void BM_RedrawFaces(benchmark::State& state) {
  const int faces = int(state.range(1));
  const int around = faces >= 400 ? faces / 20 : faces / 10, sides = faces >= 400 ? 20 : 10;
  ViewerTorus run(state.range(0) != 0, around, sides);
  Turning(state, run);
}
BENCHMARK(BM_RedrawFaces)
    ->ArgNames({"wire", "faces"})
    ->ArgsProduct({{0, 1}, {100, 200, 400, 800}})
    ->Unit(benchmark::kMicrosecond);

// 800 filled faces, radii at 50, 71 and 100 percent: a quarter, a half and
// the whole of the filled area.
void BM_RedrawSize(benchmark::State& state) {
  ViewerTorus run(false, 40, 20, double(state.range(0)) / 100);
  Turning(state, run);
}
BENCHMARK(BM_RedrawSize)->ArgName("percent")->Arg(50)->Arg(71)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
