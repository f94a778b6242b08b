// The rotating view's renderRotated and the editor's redrawViews on a torus of
// 1000 vertices and 1000 quadrilateral faces (both tables full), every face
// painted; and the view mode's flipAndRender of the same model on the whole
// 640 x 350 screen. Each iteration turns the model by a step, so the sort has
// work to do as when the user turns it.
#include <benchmark/benchmark.h>

#include "bench/common/fixtures.h"

namespace grani {
namespace {

using bench::EditorTorus;

void BM_RenderRotated(benchmark::State& state) {
  EditorTorus e;
  e.dos.graph.SetViewPort(290, 248, 490, 448, true);
  for (auto _ : state) {
    e.RenderRotatedStep();
    benchmark::DoNotOptimize(e.dos.graph.PagePixels(0)[348 * 640 + 390]);
  }
  state.counters["faces"] = e.modeler->store.faceCount;
}
BENCHMARK(BM_RenderRotated)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RedrawViews(benchmark::State& state) {
  EditorTorus e;
  for (auto _ : state) {
    e.RedrawViewsStep();
    benchmark::DoNotOptimize(e.dos.graph.PagePixels(0)[125 * 640 + 150]);
  }
  state.counters["vertices"] = e.modeler->store.vertexCount;
  state.counters["faces"] = e.modeler->store.faceCount;
}
BENCHMARK(BM_RedrawViews)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FlipAndRender(benchmark::State& state) {
  EditorTorus e;
  e.EnterViewModeState();
  for (auto _ : state) {
    e.FlipAndRenderStep();
    benchmark::DoNotOptimize(e.dos.graph.PagePixels(e.modeler->viewMode.activePage)[140 * 640 + 320]);
  }
  state.counters["faces"] = e.modeler->store.faceCount;
}
BENCHMARK(BM_FlipAndRender)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace grani
