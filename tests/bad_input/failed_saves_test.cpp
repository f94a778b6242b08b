// Saves that cannot be written: into a folder whose path runs through a
// regular file, under the name of a folder, into a folder without write
// permission (not for root, whom permissions do not stop), and with the disk
// failing part-way through the write. Both programs' saves go through a
// temporary file renamed over the target, so the old file stays whole,
// nothing half-written is left, and the failure is shown.
#include <gtest/gtest.h>
#include <unistd.h>


#include <cerrno>
#include <memory>

#include "tests/bad_input/bad_input_support.h"
#include "tests/bad_input/full_disk.h"

namespace grani::bad_input {
namespace {

enum class Failure { ParentIsAFile, FolderName, NoWritePermission, WriteBreaksOff, DiskFull };

struct Case {
  const char* what;
  Failure failure;
  const char* target;  // where the failing save goes
  int error;
};

const Case kCases[] = {
    {"a path through a regular file", Failure::ParentIsAFile, "f/new.pln", 3},
    {"the name of a folder", Failure::FolderName, "ro", 5},
    {"a folder without write permission", Failure::NoWritePermission, "ro/new.pln", 5},
    {"a write that breaks off", Failure::WriteBreaksOff, "ro/new.pln", 101},
    // A tmpfs of its own, filled, where the machine allows mounting; else the
    // hook fails the write as the full disk does, with ENOSPC.
    {"a full disk", Failure::DiskFull, "ro/new.pln", 101},
};

class FailedSave : public InFolder<Case> {
 protected:
  void SetUp() override {
    if (GetParam().failure == Failure::NoWritePermission && ::geteuid() == 0)
      GTEST_SKIP() << "permissions do not stop root";
    folder_.Write("f", "a regular file, not a folder");
    std::filesystem::create_directories(folder_.path() / "ro");
    if (GetParam().failure == Failure::DiskFull) full_ = std::make_unique<FullDisk>(folder_.path() / "ro");
    folder_.Write("ro/m.pln", ModelOf(3, 1));
  }
  void TearDown() override {
    std::error_code ec;  // the folder may not be there after a skip
    std::filesystem::permissions(folder_.path() / "ro", std::filesystem::perms::owner_all, ec);
  }

  // What makes the save fail, done just before it.
  void Break(Dos& dos) {
    if (GetParam().failure == Failure::NoWritePermission)
      std::filesystem::permissions(folder_.path() / "ro",
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (GetParam().failure == Failure::WriteBreaksOff) dos.disk.InjectWriteFailureAfter(10);
    if (GetParam().failure == Failure::DiskFull) {
      if (full_->Mounted())
        full_->Fill();
      else
        dos.disk.InjectWriteFailureAfter(0, ENOSPC);
    }
  }
  // The disk as the run left it, less the filler.
  void Unbreak() {
    std::filesystem::permissions(folder_.path() / "ro", std::filesystem::perms::owner_all);
    if (full_) full_->Empty();
  }

  std::unique_ptr<FullDisk> full_;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The modeler opens ro/m.pln, saves it as ro/keep.pln, adds a vertex and
// saves again: over ro/keep.pln (a plain Save) where the folder or the disk
// is the trouble, under the new name where the name is.
TEST_P(FailedSave, ModelerKeepsTheOldFileAndSaysSo) {
  const Case& c = GetParam();
  const bool overKeep = c.failure == Failure::NoWritePermission || c.failure == Failure::WriteBreaksOff ||
                        c.failure == Failure::DiskFull;
  const std::string secondSave = overKeep ? menu::Save() : menu::SaveAs() + Name(c.target);
  ProgramRun<Modeler> run(
      "wait 50\n" + menu::Open() + Name("ro/m.pln") + "wait 50\n" + menu::SaveAs() + Name("ro/keep.pln") + "wait 50\n" +
          VertexByClicks(8, 8, 8) + "shot break\n" + secondSave + "wait 500\nshot shown\n",
      {.folder = folder_.path(), .actions = {{"break", [this](Modeler&, Dos& dos) { Break(dos); }}}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
  Unbreak();

  const Modeler& m = *run.program;
  EXPECT_EQ(m.store.vertexCount, 4) << c.what;  // the model is still there to save again
  EXPECT_EQ(folder_.Read("ro/keep.pln"), ModelOf(3, 1)) << c.what;
  EXPECT_EQ(folder_.Files("ro"), (std::vector<std::string>{"keep.pln", "m.pln"})) << c.what;
  EXPECT_EQ(m.files.currentFileName, "ro/keep.pln") << c.what;
  const std::string message = std::string(overKeep ? "ro/keep.pln" : c.target) + " not written: error " +
                              std::to_string(c.error);
  EXPECT_EQ(TextAt(run.Shot("shown"), kStatusX, kStatusY, int(message.size()), kStatusColour), message) << c.what;
}

// The viewer writes only new files: the failed one is not there afterwards,
// the files beside it are as they were, and its box says why.
TEST_P(FailedSave, ViewerLeavesNoFileAndSaysSo) {
  const Case& c = GetParam();
  folder_.Write("m.pln", ModelOf(3, 1));
  ProgramRun<Viewer> run(
      "wait 200\nshot break\nclick 14 6\ntype " + std::string(c.target) + "\nkey Enter\n" + "wait 300\nshot shown\n",
      {.folder = folder_.path(), .args = {"m.pln"}, .actions = {{"break", [this](Viewer&, Dos& dos) { Break(dos); }}}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
  Unbreak();
  EXPECT_EQ(folder_.Files("ro"), std::vector<std::string>{"m.pln"}) << c.what;
  EXPECT_EQ(folder_.Read("ro/m.pln"), ModelOf(3, 1)) << c.what;
  EXPECT_EQ(folder_.Read("f"), "a regular file, not a folder") << c.what;
  const std::string message = "file not written, error " + std::to_string(c.error);
  EXPECT_EQ(TextAt(run.Shot("shown"), kViewerMessageX, kViewerMessageY, int(message.size()), kViewerMessageColour),
            message)
      << c.what;
  EXPECT_EQ(run.program->VertexCount, 3) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSave, ::testing::ValuesIn(kCases), RowName<Case>);

}  // namespace
}  // namespace grani::bad_input
