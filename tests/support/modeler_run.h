// The modeler run headless for scenario tests: a script, actions run with the
// live program at named shots, the console caught, the heap and the current
// folder as the test gives them; and the status line as the modeler draws it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "backends/headless/run_headless.h"
#include "modeler/modeler.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "tests/support/picture.h"

namespace grani::testing {

// Options of a test run: its console output caught, its heap and current
// folder as given.
inline DosOptions TestOptions(std::ostream& out, uint64_t heapBytes = Heap::kDefaultBytes,
                              std::filesystem::path currentDir = ".") {
  DosOptions options;
  options.currentDir = std::move(currentDir);
  options.heapBytes = heapBytes;
  options.out = &out;
  return options;
}

// One modeler run against a script. At each shot the named action runs with
// the live program (to look at it mid-run, or to play a command's part).
struct ModelerRun {
  using Action = std::function<void(Modeler&, Dos&)>;

  explicit ModelerRun(const std::string& script, std::map<std::string, Action> actions = {},
                      uint64_t heapBytes = Heap::kDefaultBytes, std::filesystem::path currentDir = ".")
      : actions_(std::move(actions)),
        backend(script, HeadlessOptions{.onShot = [this](const std::string& name, const Graph&) {
                  if (auto a = actions_.find(name); a != actions_.end()) a->second(*modeler, dos);
                }}),
        dos(backend, TestOptions(out, heapBytes, std::move(currentDir))),
        modeler(std::make_unique<Modeler>(dos)) {}

  // The whole program, from start-up.
  RunOutcome Run() { return RunScript(backend, [this] { modeler->run(); }); }
  // Start-up, then one piece of the program on its own.
  RunOutcome RunPiece(const std::function<void(Modeler&)>& piece) {
    return RunScript(backend, [&] {
      modeler->startUp();
      piece(*modeler);
    });
  }

  Picture Page(int page = 0) const { return Picture(dos.graph, page); }
  Picture Shot(const std::string& name) const {
    const ShotImage* shot = backend.FindShot(name);
    EXPECT_NE(shot, nullptr) << "no shot " << name;
    return shot ? Picture(*shot) : Picture(dos.graph, 0);
  }
  // The colour at (x, y) of the page on show.
  int Pixel(int x, int y) const { return PagePixel(dos.graph, x, y, dos.graph.GetVisualPage()); }
  void AddVertex(int16_t x, int16_t y, int16_t z) { modeler->store.AddVertex(x, y, z); }

  std::map<std::string, Action> actions_;
  std::ostringstream out;
  HeadlessBackend backend;
  Dos dos;
  std::unique_ptr<Modeler> modeler;
};

// The status line as showStatus leaves it with this message, over a grey row.
inline Picture StatusReference(const Picture& page, std::string_view cp866Message) {
  return DrawnOver(page, [&](Graph& g) {
    g.SetFillStyle(SolidFill, 7);
    g.Bar(0, 470, 639, 479);
    g.SetColor(4);
    g.OutTextXY(10, 470, "послание : "_cp.str() + std::string(cp866Message));
  });
}

}  // namespace grani::testing
