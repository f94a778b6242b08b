// One picture of the view mode: flipAndRender on the full 640 x 350 screen
// with a torus of 1000 vertices and 1000 quadrilateral faces (both tables
// full), every face painted. Each iteration turns the model by one button
// step, as the "+" buttons and the spin do.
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
class StillBackend : public Backend {
 public:
  void Attach(Dos&) override {}
  void Poll() override {}
  void WaitForInput() override {}
  void PresentNow() override {}
  uint64_t NowMicros() override { return 0; }
};

struct ViewModeScreen {
  static constexpr int kAround = 40, kTube = 25;  // 40 x 25 = 1000
  // Radii (model units) that fill most of the screen at the view mode's
  // distances, seen from above at 60 degrees.
  static constexpr double kMajor = 380, kMinor = 150;

  StillBackend backend;
  std::ostringstream out;
  Dos dos{backend, Options(out)};
  Modeler modeler{dos};

  static DosOptions Options(std::ostream& out) {
    DosOptions o;
    o.out = &out;
    return o;
  }

  ViewModeScreen() {
    modeler.store.StartUp();
    dos.graph.InitGraph();
    dos.graph.SetGraphMode(VGAMed);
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
    // The view mode's projection and its eight buttons.
    RotatingView& r = modeler.rotation;
    r.angleY = r.angleZ = 0;
    r.angleX = 60;
    r.pictureCentreX = ViewMode::kCentreX;
    r.pictureCentreY = ViewMode::kCentreY;
    r.viewDistance = r.focalDistance = ViewMode::kDistance;
    PushButtons& b = modeler.buttons;
    for (const char* label : {"+", "-"}) {
      const int16_t x = label[0] == '+' ? 5 : 20;
      for (int16_t y : {5, 20, 35}) b.AddButton(x, y, label, nullptr);
    }
    b.AddButton(5, 50, "авто"_cp, nullptr);
    b.AddButton(5, 65, "назад"_cp, nullptr);
  }
};

void BM_FlipAndRender(benchmark::State& state) {
  ViewModeScreen screen;
  Modeler& m = screen.modeler;
  for (auto _ : state) {
    m.rotation.angleY = (m.rotation.angleY + RotatingView::kAngleStep) % 360;
    m.viewMode.flipAndRender();
    benchmark::DoNotOptimize(screen.dos.graph.PagePixels(m.viewMode.activePage)[140 * 640 + 320]);
  }
  state.counters["faces"] = m.store.faceCount;
}
BENCHMARK(BM_FlipAndRender)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace grani
