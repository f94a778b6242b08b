// The rotating view's renderRotated and the editor's redrawViews on a torus of
// 1000 vertices and 1000 quadrilateral faces (both tables full), every face
// painted. Each iteration turns the model by one key step, so the sort has
// work to do as when the user turns it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "modeler/modeler.h"
#include "platform/backend.h"
#include "platform/dos.h"

namespace grani {
namespace {

// A machine with no input and a clock that stands still.
class IdleBackend : public Backend {
 public:
  void Attach(Dos&) override {}
  void Poll() override {}
  void WaitForInput() override {}
  void PresentNow() override {}
  uint64_t NowMicros() override { return 0; }
};

struct TorusEditor {
  static constexpr int kAround = 40, kTube = 25;  // 40 x 25 = 1000
  // Radii (model units) that keep the whole torus inside the projection views
  // at their start scale, as a model built by clicking in them is.
  static constexpr double kMajor = 170, kMinor = 70;

  IdleBackend backend;
  std::ostringstream out;
  Dos dos{backend, Options(out)};
  Modeler modeler{dos};

  static DosOptions Options(std::ostream& out) {
    DosOptions o;
    o.out = &out;
    return o;
  }

  TorusEditor() {
    modeler.store.StartUp();
    dos.graph.InitGraph();
    modeler.views.initViews();
    ModelStore& s = modeler.store;
    for (int i = 0; i < kAround; ++i)
      for (int j = 0; j < kTube; ++j) {
        const double a = 2 * std::numbers::pi * i / kAround, b = 2 * std::numbers::pi * j / kTube;
        const double r = kMajor + kMinor * std::cos(b);
        s.AddVertex(int16_t(std::lround(r * std::cos(a))), int16_t(std::lround(r * std::sin(a))),
                    int16_t(std::lround(kMinor * std::sin(b))));
      }
    const auto at = [](int i, int j) { return int16_t((i % kAround) * kTube + (j % kTube) + 1); };
    for (int i = 0; i < kAround; ++i)
      for (int j = 0; j < kTube; ++j) {
        Face& f = s.faces[++s.faceCount];
        f.colour = int16_t(1 + s.faceCount % 15);
        f.count = 5;
        f.index[1] = at(i, j);
        f.index[2] = at(i + 1, j);
        f.index[3] = at(i + 1, j + 1);
        f.index[4] = at(i, j + 1);
        f.index[5] = at(i, j);
        s.cullMarks[s.faceCount] = -1;
      }
  }
};

void BM_RenderRotated(benchmark::State& state) {
  TorusEditor e;
  RotatingView& r = e.modeler.rotation;
  Graph& g = e.dos.graph;
  g.SetViewPort(290, 248, 490, 448, true);
  for (auto _ : state) {
    r.angleY = (r.angleY + RotatingView::kAngleStep) % 360;
    r.renderRotated();
    benchmark::DoNotOptimize(g.PagePixels(0)[348 * 640 + 390]);
  }
  state.counters["faces"] = e.modeler.store.faceCount;
}
BENCHMARK(BM_RenderRotated)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_RedrawViews(benchmark::State& state) {
  TorusEditor e;
  Modeler& m = e.modeler;
  for (auto _ : state) {
    for (int i = 1; i <= ProjectionViews::kViews; ++i) m.views.views[i].dirty = 1;
    m.rotatedViewDirty = 1;
    m.rotation.angleY = (m.rotation.angleY + RotatingView::kAngleStep) % 360;
    m.redrawViews();
    benchmark::DoNotOptimize(e.dos.graph.PagePixels(0)[125 * 640 + 150]);
  }
  state.counters["vertices"] = m.store.vertexCount;
  state.counters["faces"] = m.store.faceCount;
}
BENCHMARK(BM_RedrawViews)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace grani
