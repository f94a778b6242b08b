// The window backend's own present of a whole changed page: a page flip in
// 640 x 350 and a redrawn 640 x 480 page, on SDL's dummy video driver (no
// display needed; the software renderer). Flips are paced to 60 a second, so
// the figure to read is CPU time: the conversion, the copy, the scaling and
// the present.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "backends/sdl/sdl_backend.h"
#include "platform/dos.h"

namespace {

struct DummyWindow {
  std::unique_ptr<grani::SdlBackend> backend;
  std::unique_ptr<grani::Dos> dos;
  std::string error;
  DummyWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    backend = grani::SdlBackend::Open("bench", error);
    if (backend) dos = std::make_unique<grani::Dos>(*backend);
  }
};

void BM_BackendFlip350(benchmark::State& state) {
  DummyWindow window;
  if (!window.dos) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  grani::Graph& g = window.dos->graph;
  g.InitGraph();
  g.SetGraphMode(grani::VGAMed);
  for (int16_t page = 0; page < 2; ++page) {
    g.SetActivePage(page);
    g.SetFillStyle(grani::SolidFill, page ? 14 : 1);
    g.Bar(0, 0, 639, 349);
  }
  int16_t visual = 0;
  for (auto _ : state) {
    visual = int16_t(1 - visual);
    g.SetVisualPage(visual);  // every row differs from what the window shows
  }
  state.SetLabel("CPU per picture");
}
BENCHMARK(BM_BackendFlip350)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_BackendRedrawn480(benchmark::State& state) {
  DummyWindow window;
  if (!window.dos) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  grani::Graph& g = window.dos->graph;
  g.InitGraph();
  int colour = 1;
  for (auto _ : state) {
    colour = colour == 1 ? 14 : 1;
    g.SetFillStyle(grani::SolidFill, colour);
    g.Bar(0, 0, 639, 479);
    g.SetVisualPage(0);
  }
  state.SetLabel("CPU per picture, the Bar included");
}
BENCHMARK(BM_BackendRedrawn480)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace
