// One of the programs run headless, the one way tests and fuzz targets run
// it: in a folder of the caller's (with the files it put there), with the
// heap and command line given, against a script on the virtual clock, with
// actions at the shots; then its state, its console, its files and its pages
// and shots to look at. No test framework here: the fuzz targets use it too.
//
//   ProgramRun<Viewer> run("click 14 6\nshot saved\n",
//                          {.folder = folder.path(), .args = {"m.pln"},
//                           .actions = {{"saved", [&](Viewer& v, Dos&) { ... }}}});
//   const RunOutcome outcome = run.Run();
//   ... run.program->..., run.dos.heap, run.out.str(), run.Shot("saved")
//
// A run that never calls Run() or RunPiece() leaves the program built and
// not started, for pieces called directly.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/run_headless.h"
#include "platform/dos.h"
#include "tests/support/picture.h"

namespace grani::testing {

template <class Program>
struct ProgramRun {
  using Action = std::function<void(Program&, Dos&)>;

  struct Setup {
    std::filesystem::path folder = ".";  // the run's current folder
    std::vector<std::string> args = {};  // the command-line parameters
    uint64_t heapBytes = Heap::kDefaultBytes;
    std::map<std::string, Action> actions = {};  // each run at the shot of its name
    // Run at every shot, after the shot's own action.
    std::function<void(const ShotImage&, Program&, Dos&)> onShot = nullptr;
    std::ostream* console = nullptr;  // where the console goes; `out` without one
    // The run's wall-clock limit, counted from its construction.
    std::chrono::duration<double> timeout = HeadlessOptions{}.timeout;
  };

  explicit ProgramRun(std::string_view script, Setup setup = {})
      : actions(std::move(setup.actions)),
        onShot(std::move(setup.onShot)),
        backend(script,
                HeadlessOptions{.onShot = [this](const ShotImage& shot) { AtShot(shot); }, .timeout = setup.timeout}),
        dos(backend, DosOptions{.currentDir = std::move(setup.folder),
                                .heapBytes = setup.heapBytes,
                                .args = std::move(setup.args),
                                .out = setup.console ? setup.console : &out}),
        program(std::make_unique<Program>(dos)) {}
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The whole program, from start-up, through its entry RunProgram (declared
  // in the program's *_program.h, which the test includes).
  RunOutcome Run() {
    return RunScript(backend, [this] { RunProgram(*program); });
  }
  // One piece of the program on the virtual clock, without its main loop;
  // the piece does what start-up it needs.
  RunOutcome RunPiece(const std::function<void(Program&)>& piece) {
    return RunScript(backend, [&] { piece(*program); });
  }

  Picture Page(int page = 0) const { return dos.graph.PageCopy(page); }
  // The shot taken under the name; a missing one throws, which fails the test.
  Picture Shot(const std::string& name) const {
    const ShotImage* shot = backend.FindShot(name);
    if (!shot) throw std::runtime_error("no shot " + name);
    return Picture(*shot);
  }
  // The colour at (x, y) of the page on show.
  int Pixel(int x, int y) const { return PagePixel(dos.graph, x, y, dos.graph.GetVisualPage()); }

  std::map<std::string, Action> actions;  // may be added to before the run
  std::function<void(const ShotImage&, Program&, Dos&)> onShot;
  std::ostringstream out;  // the console, unless the setup gave one
  HeadlessBackend backend;
  Dos dos;
  std::unique_ptr<Program> program;  // big: off the stack

 private:
  void AtShot(const ShotImage& shot) {
    if (auto a = actions.find(shot.name); a != actions.end()) a->second(*program, dos);
    if (onShot) onShot(shot, *program, dos);
  }
};

}  // namespace grani::testing
