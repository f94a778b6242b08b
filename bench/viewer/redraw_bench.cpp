// A full Redraw of the viewer (ClearDevice, Render, DrawButtons) on an
// 800-face model, a torus of 40 x 20 quadrilaterals, in outline and filled
// mode: once at a fixed angle, and turning 6 degrees a frame as "auto" does,
// so that the depth sort has work to do. Then the cost model: the turning
// frame at 100, 200, 400 and 800 faces of one torus size, and at 800 faces
// with the radii scaled so the filled area grows (counter "pixels": the
// picture's non-background pixels).
#include <benchmark/benchmark.h>

#include "bench/common/fixtures.h"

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
