// Monkey runs: each program driven headless by seeded random scripts in a
// folder that holds the sample model, the help text and a few bad files. No
// run may crash, trip a sanitizer, hang or end other than by its own way out;
// every file left in the folder is either as it was or a whole model file.
// A failing run prints its script and the command that replays it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "helpview/help_view.h"
#include "helpview/helpview_program.h"
#include "modeler/modeler.h"
#include "modeler/modeler_program.h"
#include "tests/monkey/monkey_script.h"
#include "tests/support/program_run.h"
#include "toolkit/model_file.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"

#ifndef GRANI_DATA_DIR
#error "GRANI_DATA_DIR names the project's data folder"
#endif

namespace grani::monkey {
namespace {

constexpr int kActions = 1500;
constexpr int kSeeds = 8;
// The wall-clock limit of one run of kActions actions.
constexpr std::chrono::seconds kRunLimit{150};

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bad files beside the good ones.
std::map<std::string, std::string> BadFiles() {
  std::string junk;
  uint32_t x = 12345;
  for (int i = 0; i < 3000; ++i) {
    x = x * 1103515245u + 12345u;
    junk += char(x >> 24);
  }
  std::string noLineEnds;
  while (noLineEnds.size() < 10000) noLineEnds += "line without its end ";
  return {
      {"junk.pln", junk},
      {"big.pln", "1500 \r\n1 2 3 \r\n"},
      {"k7.pln", "3 \r\n0 0 0 \r\n50 0 0 \r\n0 50 0 \r\n1 \r\n7 7 1 2 3 1 2 3 1 \r\n\r\n-1 "},
      {"tetra.pln", "4 \r\n0 0 0 \r\n60 0 0 \r\n0 60 0 \r\n0 0 60 \r\n4 \r\n7 4 1 2 3 1 \r\n4 4 1 2 4 1 \r\n"
                    "2 4 1 3 4 1 \r\n14 4 2 3 4 2 \r\n\r\n-1 -1 1 0 "},
      {"empty.pln", ""},
      {"junk.hlp", junk},
      {"long.hlp", noLineEnds},
  };
}

struct Case {
  Program program;
  int seed;
};

void PrintTo(const Case& c, std::ostream* os) { *os << ProgramName(c.program) << " seed " << c.seed; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(ProgramName(info.param.program)) + "_seed" + std::to_string(info.param.seed);
}

class Monkey : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case c = GetParam();
    dir_ = std::filesystem::temp_directory_path() /
           ("grani-monkey-" + std::string(ProgramName(c.program)) + "-" + std::to_string(c.seed) + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    // "start" keeps the folder as the run found it, for replaying a failure.
    std::filesystem::create_directories(dir_ / "start");
    for (const char* name : {"spiral.pln", "phelp.hlp"})
      files_[name] = ReadBytes(std::filesystem::path(GRANI_DATA_DIR) / name);
    for (const auto& [name, bytes] : BadFiles()) files_[name] = bytes;
    for (const auto& [name, bytes] : files_) std::ofstream(dir_ / "start" / name, std::ios::binary) << bytes;
    std::filesystem::copy(dir_ / "start", dir_ / "run");
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }

  // The program's one parameter, varied by seed: the default file, good and
  // bad ones, and one that does not exist.
  std::vector<std::string> Args() const {
    const Case c = GetParam();
    static const std::vector<std::vector<std::string>> kViewer{
        {}, {"tetra.pln"}, {"junk.pln"}, {}, {"big.pln"}, {"missing.pln"}};
    static const std::vector<std::vector<std::string>> kHelpview{
        {}, {"junk.hlp"}, {"long.hlp"}, {}, {"spiral.pln"}, {}};
    switch (c.program) {
      case Program::Viewer: return kViewer[size_t(c.seed) % kViewer.size()];
      case Program::Helpview: return kHelpview[size_t(c.seed) % kHelpview.size()];
      case Program::Modeler: break;
    }
    return {};
  }

  // Every file of the folder: as it was, or a whole model file; no
  // temporary file of a save is left behind.
  void CheckFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "run")) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".grani-tmp"), std::string::npos) << "a save left its temporary file: " << name;
      if (!entry.is_regular_file()) continue;
      const std::string bytes = ReadBytes(entry.path());
      if (auto it = files_.find(name); it != files_.end() && it->second == bytes) continue;
      const ModelRead read = ParseModel(bytes, kModelerLimits);
      EXPECT_FALSE(read.badNumber || read.Refused()) << name << " is not a whole model file";
    }
  }

  std::filesystem::path dir_;
  std::map<std::string, std::string> files_;
};

TEST_P(Monkey, RunsWithoutFault) {
  const Case c = GetParam();
  Folder folder;
  for (const auto& [name, bytes] : files_)
    (name.ends_with(".hlp") ? folder.helps : folder.models).push_back(name);
  folder.models.push_back("phelp.hlp");  // a help text where a model is asked for
  const std::string script = MonkeyScript(c.program, uint32_t(c.seed), kActions, folder);
  const auto scriptFile = dir_ / "monkey.play";
  std::ofstream(scriptFile) << script;
  // Written first, so that even a run the test cannot stop leaves its script.
  const std::string replayDir = (dir_ / "replay").string();
  std::string replay = "rm -rf " + replayDir + " && cp -r " + (dir_ / "start").string() + " " + replayDir +
                       " && playback " + std::string(ProgramName(c.program)) + " " + scriptFile.string() +
                       " --dir " + replayDir;
  for (const std::string& a : Args()) replay += " --arg " + a;
  std::cout << "replay: " << replay << std::endl;

  std::ostringstream out;
  RunOutcome outcome;
  uint64_t endMicros = 0, scriptEndMicros = 0;  // where the run ended, against the script's length
  const auto runOn = [&]<class P>(testing::ProgramRun<P>& run) {
    outcome = run.Run();
    endMicros = run.backend.NowMicros();
    scriptEndMicros = run.backend.ScriptEndMicros();
  };
  std::vector<int> expectedExits;
  switch (c.program) {
    case Program::Modeler: {
      testing::ProgramRun<Modeler> run(script,
                                       {.folder = dir_ / "run", .args = Args(), .console = &out, .timeout = kRunLimit});
      runOn(run);
      expectedExits = {1};  // Exit
      const ModelStore& s = run.program->store;
      EXPECT_TRUE(s.vertexCount >= 0 && s.vertexCount <= kMaxVertices && s.faceCount >= 0 && s.faceCount <= kMaxFaces);
      for (int f = 1; f <= s.faceCount; ++f) {
        const Face& face = s.faces[f];
        ASSERT_TRUE(face.count >= 0 && face.count <= 6) << "face " << f;
        for (int k = 1; k <= face.count; ++k)
          EXPECT_TRUE(face.index[k] >= 1 && face.index[k] <= s.vertexCount) << "face " << f << " slot " << k;
      }
      break;
    }
    case Program::Viewer: {
      testing::ProgramRun<Viewer> run(script,
                                      {.folder = dir_ / "run", .args = Args(), .console = &out, .timeout = kRunLimit});
      runOn(run);
      expectedExits = {0};  // Esc
      const Viewer* const viewer = run.program.get();
      EXPECT_TRUE(viewer->VertexCount >= 0 && viewer->VertexCount <= Viewer::kMaxVertices);
      EXPECT_TRUE(viewer->FaceCount >= 0 && viewer->FaceCount <= Viewer::kMaxFaces);
      break;
    }
    case Program::Helpview: {
      testing::ProgramRun<HelpView> run(
          script, {.folder = dir_ / "run", .args = Args(), .console = &out, .timeout = kRunLimit});
      runOn(run);
      expectedExits = {0};  // Esc or "X"
      break;
    }
  }
  // How deep the run went: where it ended against the script's length.
  std::cout << (outcome.kind == RunOutcome::Kind::Exited ? "exited " + std::to_string(outcome.exitCode) : "ran")
            << " at " << endMicros / 1000 << " of " << scriptEndMicros / 1000 << " ms\n";
  EXPECT_TRUE(outcome.kind == RunOutcome::Kind::Exited || outcome.kind == RunOutcome::Kind::Running)
      << "the run did not end: " << outcome.message;
  if (outcome.kind == RunOutcome::Kind::Exited) {
    EXPECT_NE(std::find(expectedExits.begin(), expectedExits.end(), outcome.exitCode), expectedExits.end())
        << "exit code " << outcome.exitCode << "; output:\n" << out.str();
  }
  CheckFolder();
  if (HasFailure()) ADD_FAILURE() << "script (replay: " << replay << "):\n" << script;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Program p : {Program::Modeler, Program::Viewer, Program::Helpview})
    for (int seed = 1; seed <= kSeeds; ++seed) cases.push_back({p, seed});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace grani::monkey
