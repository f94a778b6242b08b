// Support of the bad-input tests: the bad files themselves, runs of the
// viewer and helpview in a folder of the test's own (the modeler's runs come
// from the command tests' fixture), and reading back the text a program drew.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/run_headless.h"
#include "helpview/help_view.h"
#include "platform/dos.h"
#include "tests/modeler_commands/commands_fixture.h"
#include "viewer/viewer.h"

namespace grani::bad_input {

using testing::Picture;
using testing::TempFolder;

// --- The bad files --------------------------------------------------------

// A model of n vertices (vertex i at (i, 0, 0)) and m faces on vertex 1.
std::string ModelOf(int n, int m);
// A valid three-vertex model followed by text to 10 MB.
std::string TenMegabyteModel();
// Bytes of no format, the same every time; the first token is not a number.
std::string BinaryJunk(size_t size);
// A help text of 10 MB: lines "line 1", "line 2", ... ended by CR LF.
std::string TenMegabyteHelp();

// --- Reading the screen --------------------------------------------------------

// The CP866 text drawn in `colour` in the cells from (x, y) on: a cell whose
// pixels of that colour hold no glyph reads as '?', one without any as ' '.
std::string TextAt(const Picture& picture, int x, int y, int cells, int colour);

// True when every pixel of the text drawn at (x, y) has the colour, and some
// had another before: the text was drawn between the two pictures.
bool TextDrawn(const Picture& before, const Picture& after, int x, int y, int colour, std::string_view cp866Text);

// --- Runs of the viewer and helpview -----------------------------------------

template <class Program>
struct ProgramRun {
  using Action = std::function<void(Program&, Dos&)>;

  ProgramRun(const TempFolder& folder, const std::string& script, std::vector<std::string> args = {},
             std::map<std::string, Action> actions = {})
      : actions_(std::move(actions)),
        backend(script, HeadlessOptions{.onShot =
                                            [this](const std::string& name, const Graph&) {
                                              if (auto a = actions_.find(name); a != actions_.end())
                                                a->second(*program, dos);
                                            }}),
        dos(backend, DosOptions{.currentDir = folder.path(), .args = std::move(args), .out = &out}),
        program(std::make_unique<Program>(dos)) {}

  RunOutcome Run() { return RunScript(backend, [this] { program->Run(); }); }
  Picture Shot(const std::string& name) const {
    const ShotImage* shot = backend.FindShot(name);
    EXPECT_NE(shot, nullptr) << "no shot " << name;
    return shot ? Picture(*shot) : Picture(dos.graph, dos.graph.GetVisualPage());
  }

  std::map<std::string, Action> actions_;
  std::ostringstream out;
  HeadlessBackend backend;
  Dos dos;
  std::unique_ptr<Program> program;
};
using ViewerRun = ProgramRun<Viewer>;
using HelpViewRun = ProgramRun<HelpView>;

// Where the viewer's one-line messages stand (in its prompt's box), in red.
inline constexpr int kViewerMessageX = 166, kViewerMessageY = 82, kViewerMessageColour = 4;
// Where the modeler's status messages stand, after "послание : ", in red.
inline constexpr int kStatusX = 98, kStatusY = 470, kStatusColour = 4;

}  // namespace grani::bad_input
