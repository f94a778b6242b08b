// The viewer's scenario fixture on the shared runner: a scratch folder for
// the run's files, runs of the real program against a playback script (or
// its start-up alone, for driving its commands directly), the latest run's
// pieces by name, and the panel's buttons. Model texts come from
// tests/support.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "tests/support/model_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"

namespace grani::testing {

// Panel button centres, for clicks.
struct PanelButton {
  int x, y;
};
inline constexpr PanelButton kSave{14, 6}, kNow{14, 21}, kAuto{14, 36}, kWire{14, 66};
inline constexpr PanelButton kXPlus{14, 86}, kXMinus{36, 86}, kYPlus{14, 101}, kHome{14, 131};
inline constexpr PanelButton kXStar{14, 151}, kXPercent{36, 151};

std::string Click(PanelButton b);

class ViewerScenario : public ::testing::Test {
 protected:
  void WriteFile(const std::string& name, std::string_view bytes) { folder.Write(name, bytes); }
  std::string ReadFile(const std::string& name) const { return folder.Read(name); }
  bool HasFile(const std::string& name) const { return folder.Has(name); }

  struct RunOptions {
    std::vector<std::string> args = {};  // the one command-line parameter, if any
    // Called at each shot with the viewer as it is then.
    std::function<void(const std::string&, Viewer&)> onShot = nullptr;
    uint64_t heapBytes = Heap::kDefaultBytes;
    // Called on the run's Dos before the program starts.
    std::function<void(Dos&)> prepare = nullptr;
  };
  // Runs the viewer against the script, in the folder.
  RunOutcome Run(std::string_view script, RunOptions options);
  RunOutcome Run(std::string_view script) { return Run(script, RunOptions{}); }
  // Builds the run and does the viewer's start-up only (no main loop), for
  // tests that call its commands directly.
  void StartOnly(std::vector<std::string> args = {});

  TempFolder folder;
  const std::filesystem::path dir = folder.path();  // the run's current folder
  std::ostringstream out;                           // the console of every run
  std::unique_ptr<ProgramRun<Viewer>> run;          // the latest run
  // The latest run's pieces.
  HeadlessBackend* backend = nullptr;
  Dos* dos = nullptr;
  Viewer* viewer = nullptr;

 private:
  void Start(std::string_view script, ProgramRun<Viewer>::Setup setup);
};

// The colours that occur in a rectangle of a page (inclusive corners).
std::map<int, int> ColoursIn(const Graph& graph, int page, int x1, int y1, int x2, int y2);
std::vector<uint8_t> PageCopy(const Graph& graph, int page);

}  // namespace grani::testing
