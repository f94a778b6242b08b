// One of the programs run headless for scenario tests: a script, actions run
// with the live program at named shots, the console caught, and the pages and
// shots as pictures.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "backends/headless/run_headless.h"
#include "platform/dos.h"
#include "tests/support/picture.h"

namespace grani::testing {

template <class Program>
struct ProgramRun {
  using Action = std::function<void(Program&, Dos&)>;

  // The options' console is replaced by `out`.
  ProgramRun(const std::string& script, DosOptions options, std::map<std::string, Action> actions = {})
      : actions_(std::move(actions)),
        backend(script, HeadlessOptions{.onShot = [this](const ShotImage& shot) {
                  if (auto a = actions_.find(shot.name); a != actions_.end()) a->second(*program, dos);
                }}),
        dos(backend, CaughtBy(std::move(options), out)),
        program(std::make_unique<Program>(dos)) {}

  // The whole program, from start-up, through its entry RunProgram (declared
  // in the program's *_program.h, which the test includes).
  RunOutcome Run() {
    return RunScript(backend, [this] { RunProgram(*program); });
  }

  Picture Page(int page = 0) const { return dos.graph.PageCopy(page); }
  // The shot taken under the name; a missing one fails the test.
  Picture Shot(const std::string& name) const {
    const ShotImage* shot = backend.FindShot(name);
    EXPECT_NE(shot, nullptr) << "no shot " << name;
    return shot ? Picture(*shot) : dos.graph.PageCopy(dos.graph.GetVisualPage());
  }
  // The colour at (x, y) of the page on show.
  int Pixel(int x, int y) const { return PagePixel(dos.graph, x, y, dos.graph.GetVisualPage()); }

  std::map<std::string, Action> actions_;
  std::ostringstream out;
  HeadlessBackend backend;
  Dos dos;
  std::unique_ptr<Program> program;

 private:
  static DosOptions CaughtBy(DosOptions options, std::ostream& out) {
    options.out = &out;
    return options;
  }
};

}  // namespace grani::testing
