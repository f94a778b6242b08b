// Test support for the viewer: scripted runs in a scratch folder.
#include "tests/viewer/viewer_scenario.h"

namespace grani::testing {

std::string Click(PanelButton b) { return "click " + std::to_string(b.x) + " " + std::to_string(b.y) + "\n"; }

void ViewerScenario::TearDown() {
  viewer.reset();
  dos.reset();
  backend.reset();
}

RunOutcome ViewerScenario::Run(std::string_view script, RunOptions options) {
  HeadlessOptions headless;
  if (options.onShot)
    headless.onShot = [this, onShot = options.onShot](const ShotImage& shot) { onShot(shot.name, *viewer); };
  backend = std::make_unique<HeadlessBackend>(script, headless);
  dos = std::make_unique<Dos>(
      *backend, DosOptions{.currentDir = dir, .heapBytes = options.heapBytes, .args = options.args, .out = &out});
  viewer = std::make_unique<Viewer>(*dos);
  if (options.prepare) options.prepare(*dos);
  return RunScript(*backend, [this] { viewer->Run(); });
}

void ViewerScenario::StartOnly(std::vector<std::string> args) {
  backend = std::make_unique<HeadlessBackend>("");
  dos = std::make_unique<Dos>(*backend, DosOptions{.currentDir = dir, .args = std::move(args), .out = &out});
  viewer = std::make_unique<Viewer>(*dos);
  viewer->StartUp();
}

std::map<int, int> ColoursIn(const Graph& graph, int page, int x1, int y1, int x2, int y2) {
  std::map<int, int> seen;
  const uint8_t* p = graph.PagePixels(page);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) ++seen[p[y * graph.Width() + x]];
  return seen;
}

std::vector<uint8_t> PageCopy(const Graph& graph, int page) {
  const uint8_t* p = graph.PagePixels(page);
  return std::vector<uint8_t>(p, p + graph.Width() * graph.Height());
}

}  // namespace grani::testing
