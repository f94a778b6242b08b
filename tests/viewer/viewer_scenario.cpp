// The viewer's scenario fixture: scripted runs in a scratch folder.
#include "tests/viewer/viewer_scenario.h"

namespace grani::testing {

// Builds click lines for scripts, runs the viewer on them and reads pages back. Run and StartOnly
// both go through Start, which replaces the previous run and repoints backend, dos and viewer at
// the new one. Pointers kept from an earlier run therefore dangle.
std::string Click(PanelButton b) { return "click " + std::to_string(b.x) + " " + std::to_string(b.y) + "\n"; }

void ViewerScenario::Start(std::string_view script, ProgramRun<Viewer>::Setup setup) {
  run.reset();  // the previous run goes before the next is built
  setup.folder = dir;
  setup.console = &out;
  run = std::make_unique<ProgramRun<Viewer>>(script, std::move(setup));
  backend = &run->backend;
  dos = &run->dos;
  viewer = run->program.get();
}

RunOutcome ViewerScenario::Run(std::string_view script, RunOptions options) {
  ProgramRun<Viewer>::Setup setup{.args = std::move(options.args), .heapBytes = options.heapBytes};
  if (options.onShot)
    setup.onShot = [onShot = std::move(options.onShot)](const ShotImage& shot, Viewer& v, Dos&) {
      onShot(shot.name, v);
    };
  Start(script, std::move(setup));
  // Must follow Start, which makes dos point at this run, and precede Run, which plays the script.
  if (options.prepare) options.prepare(*dos);
  return run->Run();
}

void ViewerScenario::StartOnly(std::vector<std::string> args) {
  Start("", {.args = std::move(args)});
  viewer->StartUp();
}

std::map<int, int> ColoursIn(const Graph& graph, int page, int x1, int y1, int x2, int y2) {
  // A colour that does not occur gets no entry, so size() counts distinct colours.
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
