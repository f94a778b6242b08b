// A full Redraw of the viewer (ClearDevice, Render, DrawButtons) on an
// 800-face model, a torus of 40 x 20 quadrilaterals, in outline and filled
// mode: once at a fixed angle, and turning 6 degrees a frame as "auto" does,
// so that the depth sort has work to do.
#include <cmath>
#include <memory>
#include <numbers>

#include <benchmark/benchmark.h>

#include "backends/headless/headless_backend.h"
#include "platform/dos.h"
#include "toolkit/helpers.h"
#include "viewer/viewer.h"

namespace {

constexpr int kAround = 40;  // rings around the torus' axis
constexpr int kSides = 20;   // points per ring

struct Run {
  grani::HeadlessBackend backend{""};
  grani::Dos dos{backend};
  std::unique_ptr<grani::Viewer> viewer = std::make_unique<grani::Viewer>(dos);

  explicit Run(bool wire) {
    grani::Viewer& v = *viewer;
    v.StartUp();  // whatever model it finds is replaced below
    const double pi = std::numbers::pi;
    for (int i = 0; i < kAround; ++i)
      for (int j = 0; j < kSides; ++j) {
        const double a = 2 * pi * i / kAround, b = 2 * pi * j / kSides;
        const double r = 120 + 45 * std::cos(b);
        v.Vertices[i * kSides + j + 1].Init(int16_t(grani::RoundAway(r * std::cos(a))),
                                            int16_t(grani::RoundAway(45 * std::sin(b))),
                                            int16_t(grani::RoundAway(r * std::sin(a))));
      }
    v.VertexCount = kAround * kSides;
    v.FaceCount = kAround * kSides;
    for (int i = 0; i < kAround; ++i)
      for (int j = 0; j < kSides; ++j) {
        const int f = i * kSides + j + 1;
        const int k = f, q = i * kSides + (j + 1) % kSides + 1;
        const int next = kSides * ((i + 1) % kAround);
        grani::Face& face = v.Faces[f];
        face.colour = int16_t(9 + i % 6);
        face.count = 5;
        const int idx[] = {k, q, next + (q - 1) % kSides + 1, next + j + 1, k};
        for (int s = 1; s <= 5; ++s) face.index[s] = int16_t(idx[s - 1]);
        v.DrawOrder[f] = int16_t(f);
        v.CullMarks[f] = -1;
      }
    v.WireMode = wire;
    v.View.AngleX = 30;
    v.View.AngleY = -20;
    v.Redraw();
  }
};

void BM_Redraw(benchmark::State& state) {
  Run run(state.range(0) != 0);
  for (auto _ : state) {
    run.viewer->Redraw();
    benchmark::DoNotOptimize(run.dos.graph.PagePixels(run.viewer->ActivePage));
  }
}
BENCHMARK(BM_Redraw)->ArgName("wire")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RedrawTurning(benchmark::State& state) {
  Run run(state.range(0) != 0);
  for (auto _ : state) {
    run.viewer->View.AngleX = (run.viewer->View.AngleX + 6) % 360;
    run.viewer->Redraw();
    benchmark::DoNotOptimize(run.dos.graph.PagePixels(run.viewer->ActivePage));
  }
}
BENCHMARK(BM_RedrawTurning)->ArgName("wire")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
