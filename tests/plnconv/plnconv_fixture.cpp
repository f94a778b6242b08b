// Test support for plnconv: scratch folders, files, runs.
#include "tests/plnconv/plnconv_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "plnconv/plnconv_main.h"
#include "tests/support/program_run.h"
#include "viewer/formula/rot_body.h"
#include "viewer/viewer.h"

namespace grani::plnconv::testing {

namespace fs = std::filesystem;

// Saves the process-wide working directory before entering the scratch folder, so relative names
// given to Run resolve there and TearDown can go back.
void PlnconvTest::SetUp() {
  previousDir_ = fs::current_path();
  fs::current_path(dir_);
}

void PlnconvTest::TearDown() { fs::current_path(previousDir_); }

Result PlnconvTest::Run(const std::vector<std::string>& words) {
  // The pointers borrow from words, which outlives the call, so nothing is copied.
  std::vector<const char*> argv{"plnconv"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  std::ostringstream out, err;
  Result r;
  r.status = PlnconvMain(int(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

Result PlnconvTest::Shell(const std::string& command) const {
  // The redirections bind to the last command only: in "a && b", the output of a is not captured.
  const std::string line = "cd '" + dir_.string() + "' && " + command + " >shell-out.txt 2>shell-err.txt";
  const int raw = std::system(line.c_str());
  // An exit code of 1 comes back as 1; a shell that did not exit normally gives -1.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile("shell-out.txt"), ReadFile("shell-err.txt")};
}

// A surface of revolution as the viewer's "rotbody" builds it: rings of 15
// points, closed quadrilaterals with cull mark 1.
std::string RotBodyText() {
  grani::testing::ProgramRun<Viewer> run("");
  Viewer* const viewer = run.program.get();
  std::string text;
  const RunOutcome outcome = run.RunPiece([&](Viewer&) {
    viewer->StartUp();
    Profile profile;
    profile.n = 4;
    const ProfileEntry points[] = {{-90, 20}, {-30, 80}, {40, 60}, {100, 10}};
    // Entries count from 1, so points[0] lands in entries[1].
    for (int i = 1; i <= 4; ++i) profile.entries[i] = points[i - 1];
    // Slot n + 1 repeats the first entry, which closes the profile.
    profile.entries[5] = profile.entries[1];
    BuildRotBody(viewer->modelSink, profile);
    Model model;
    // Vertices, faces and marks also count from 1, hence the inclusive bounds.
    for (int i = 1; i <= viewer->VertexCount; ++i)
      model.vertices.push_back({viewer->Vertices[i].x, viewer->Vertices[i].y, viewer->Vertices[i].z});
    for (int f = 1; f <= viewer->FaceCount; ++f) {
      model.faces.push_back(viewer->Faces[f]);
      model.cullMarks.push_back(viewer->CullMarks[f]);
    }
    text = FormatModel(model);
  });
  // If the piece stops early, text stays empty and this check reports it.
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  return text;
}

}  // namespace grani::plnconv::testing
