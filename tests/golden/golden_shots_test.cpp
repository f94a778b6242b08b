// Golden shots of whole screens: each case runs one playback script of
// scripts/ headless, in a folder holding the project's phelp.hlp and
// spiral.pln, and compares every shot it names with the reference PNG of
// that name in the program's folder (modeler/, viewer/, helpview/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/run_headless.h"
#include "platform/dos.h"
#include "playback/programs.h"
#include "tests/golden/golden_image.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = GRANI_GOLDEN_DIR;      // scripts and references
const fs::path kOutputDir = GRANI_GOLDEN_OUTPUT;   // where mismatches are left
const fs::path kDataDir = GRANI_DATA_DIR;          // phelp.hlp, spiral.pln

struct Screen {
  const char* script;  // scripts/NAME.play; also the test's name
  const char* program;  // the reference folder, too
  std::vector<const char*> shots;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.script; }

// Rows: start-up screens, menus and dialogs over the editor, pictures drawn by
// the renderers (modeler's rotating view and view mode, viewer's outline,
// filled, save prompt, function surface and surface of revolution), and
// helpview.
const Screen kScreens[] = {
    {"modeler_start", "modeler", {"modeler_start"}},
    {"modeler_face", "modeler", {"modeler_face"}},
    {"modeler_file_menu", "modeler", {"modeler_file_menu"}},
    {"modeler_prompt", "modeler", {"modeler_prompt"}},
    {"modeler_help", "modeler", {"modeler_help"}},
    {"modeler_view", "modeler", {"modeler_spiral", "modeler_view"}},
    {"viewer_start", "viewer", {"viewer_start"}},
    {"viewer_wire", "viewer", {"viewer_wire"}},
    {"viewer_save", "viewer", {"viewer_save"}},
    {"viewer_func", "viewer", {"viewer_func_prompt", "viewer_func_surface"}},
    {"viewer_rotbody", "viewer", {"viewer_rotbody_capture", "viewer_rotbody_surface"}},
    {"helpview_start", "helpview", {"helpview_start"}},
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's entry from the list playback runs programs from.
std::function<void(Dos&)> EntryOf(const std::string& program) {
  for (const ProgramEntry& p : GraniPrograms())
    if (p.name == program) return p.run;
  ADD_FAILURE() << "no program " << program;
  return [](Dos&) {};
}

class GoldenScreen : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    for (const char* file : {"phelp.hlp", "spiral.pln"}) fs::copy_file(kDataDir / file, runDir_ / file);
  }
  testing::TempFolder folder_;
  const fs::path runDir_ = folder_.path();
};

TEST_P(GoldenScreen, MatchesReference) {
  const Screen& screen = GetParam();
  const fs::path scriptFile = kGoldenDir / "scripts" / (std::string(screen.script) + ".play");
  ASSERT_TRUE(fs::exists(scriptFile)) << scriptFile;

  HeadlessBackend backend(ReadText(scriptFile));
  std::ostringstream out;
  Dos dos(backend, {.currentDir = runDir_, .out = &out});
  const auto entry = EntryOf(screen.program);
  const RunOutcome outcome = RunScript(backend, [&] { entry(dos); });
  ASSERT_TRUE(outcome.kind == RunOutcome::Kind::Running || outcome.kind == RunOutcome::Kind::Exited)
      << "the run ended badly: " << outcome.message << "\n" << out.str();

  const bool update = golden::UpdateRequested();
  for (const char* name : screen.shots) {
    const ShotImage* shot = backend.FindShot(name);
    ASSERT_NE(shot, nullptr) << "the script took no shot " << name;
    const golden::Verdict verdict = golden::CompareWithReference(
        *shot, kGoldenDir / screen.program / (std::string(name) + ".png"), kOutputDir / screen.program, update);
    EXPECT_TRUE(verdict.Passed()) << name << ": " << verdict.message;
    if (verdict.kind == golden::Verdict::Kind::Updated) std::cout << name << ": " << verdict.message << "\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.script); });

}  // namespace
}  // namespace grani
