// The modeler run headless for scenario tests: a script, actions run with the
// live program at named shots, the console caught, the heap and the current
// folder as the test gives them; and the status line as the modeler draws it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "modeler/modeler.h"
#include "modeler/modeler_program.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "tests/support/picture.h"
#include "tests/support/program_run.h"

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

struct ModelerRun : ProgramRun<Modeler> {
  explicit ModelerRun(const std::string& script, std::map<std::string, Action> actions = {},
                      uint64_t heapBytes = Heap::kDefaultBytes, std::filesystem::path currentDir = ".")
      : ProgramRun(script, DosOptions{.currentDir = std::move(currentDir), .heapBytes = heapBytes},
                   std::move(actions)) {}

  // Start-up, then one piece of the program on its own.
  RunOutcome RunPiece(const std::function<void(Modeler&)>& piece) {
    return RunScript(backend, [&] {
      modeler->startUp();
      piece(*modeler);
    });
  }
  void AddVertex(int16_t x, int16_t y, int16_t z) { modeler->store.addVertex(x, y, z); }

  std::unique_ptr<Modeler>& modeler = program;  // the program, by its name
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
