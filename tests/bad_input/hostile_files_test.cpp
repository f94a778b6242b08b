// Names that are no regular file: devices that never end (/dev/zero,
// /dev/urandom) or fail every write (/dev/full), a link to one, a FIFO with
// no writer, a folder. Each is named to every reader through the programs:
// the modeler's File Open and Object Add over a model of one vertex, the
// viewer's start-up, helpview's command line and the modeler's help window
// on a "phelp.hlp" that is such a thing. None is read, none hangs a program,
// and each is refused as an unreadable file is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/bad_input/bad_input_support.h"

namespace grani::bad_input {
namespace {

namespace fs = std::filesystem;

enum class Kind { Device, Fifo, Folder };

struct Row {
  const char* what;
  const char* name;    // as typed or given; a device by its own path
  const char* device;  // what a device row's links point to
  Kind kind;
};

const Row kRows[] = {
    {"dev zero", "/dev/zero", "/dev/zero", Kind::Device},
    {"dev full", "/dev/full", "/dev/full", Kind::Device},
    {"dev urandom", "/dev/urandom", "/dev/urandom", Kind::Device},
    {"a link to dev zero", "zero", "/dev/zero", Kind::Device},
    {"a FIFO", "fifo", nullptr, Kind::Fifo},
    {"a folder", "dir", nullptr, Kind::Folder},
};

class HostileFile : public InFolder<Row> {
 protected:
  // Makes the row's thing under the name in the run's folder.
  void Make(const std::string& name) const {
    const Row& row = GetParam();
    const fs::path at = folder_.path() / name;
    switch (row.kind) {
      case Kind::Device: fs::create_symlink(row.device, at); break;
      case Kind::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
      case Kind::Folder: fs::create_directory(at); break;
    }
  }
  void SetUp() override {
    if (GetParam().name[0] != '/') Make(GetParam().name);
  }
  // A folder is no file for the prompts, which ask again; the rest are
  // files that cannot be read.
  bool Asked() const { return GetParam().kind == Kind::Folder; }
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

void ExpectOneVertex(const Modeler& m, const char* what) {
  EXPECT_EQ(m.store.vertexCount, 1) << what;
  EXPECT_EQ(m.store.vertices[1].x, 8) << what;
  EXPECT_EQ(m.store.faceCount, 0) << what;
}

TEST_P(HostileFile, ModelerOpenKeepsTheModelAndSaysSo) {
  const Row& row = GetParam();
  ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(8, 8, 8) + menu::Open() + Name(row.name) +
                              "wait 300\nshot shown\nkey Esc\nwait 300\n",
                          {.folder = folder_.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << row.what;
  ExpectOneVertex(*run.program, row.what);
  EXPECT_EQ(run.program->files.currentFileName, "") << row.what;
  const Picture shown = run.Shot("shown");
  if (Asked()) {
    EXPECT_EQ(shown.At(10, 120), 15) << "the prompt asks again";
    return;
  }
  const std::string message = std::string(row.name) + " not read: read error 5";
  EXPECT_EQ(TextAt(shown, kStatusX, kStatusY, int(message.size()), kStatusColour), message) << row.what;
}

TEST_P(HostileFile, ModelerAddKeepsTheModelAndSaysSo) {
  const Row& row = GetParam();
  ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(8, 8, 8) + menu::Add() + Name(row.name) +
                              "wait 300\nshot shown\nkey Esc\nwait 100\nclick 612 296\nwait 300\n",
                          {.folder = folder_.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << row.what;
  ExpectOneVertex(*run.program, row.what);
  if (Asked()) return;
  // Only the first 15 characters: the menu title is redrawn over the rest.
  const std::string message = "object not read: " + std::string(row.name) + ", error 5";
  EXPECT_EQ(TextAt(run.Shot("shown"), 0, 0, 15, 0), message.substr(0, 15)) << row.what;
}

TEST_P(HostileFile, ViewerStartsWithAnEmptyModel) {
  const Row& row = GetParam();
  ProgramRun<Viewer> run("wait 300\nshot shown\n", {.folder = folder_.path(), .args = {row.name}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << row.what;
  EXPECT_EQ(run.program->VertexCount, 0) << row.what;
  EXPECT_EQ(run.program->FaceCount, 0) << row.what;
}

TEST_P(HostileFile, HelpviewEndsWithTheErrorNumber) {
  const Row& row = GetParam();
  ProgramRun<HelpView> run("wait 200\nkey Esc\nwait 200\n", {.folder = folder_.path(), .args = {row.name}});
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << row.what;
  EXPECT_EQ(outcome.exitCode, 5) << row.what;
  EXPECT_EQ(run.out.str(), "cannot read help file " + std::string(row.name) + " (I/O error 5)\n") << row.what;
}

TEST_P(HostileFile, ModelerHelpWindowShowsAnEmptyList) {
  Make("phelp.hlp");
  ProgramRun<Modeler> run(
      "wait 50\n" + VertexByClicks(8, 8, 8) + menu::HelpWindow() + "wait 200\nkey Down\nkey Esc\nwait 300\n",
      {.folder = folder_.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << GetParam().what;
  ASSERT_TRUE(run.program->help.opened());
  EXPECT_EQ(run.program->help.helpLineCount(), 0) << GetParam().what;
  ExpectOneVertex(*run.program, GetParam().what);  // the editor runs on with its model
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileFile, ::testing::ValuesIn(kRows), RowName<Row>);

}  // namespace
}  // namespace grani::bad_input
