// File commands run headless: a model built in the editor survives Save, New
// and Open byte for byte and pixel for pixel; Save after Open asks for a name
// and refuses the existing one; Save as and Esc; plain Save after New; Exit;
// files the tables cannot take; files read only in part, taken as the reading
// rules give them and never saved back over; writes that fail leave the old
// file whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "tests/support/model_text.h"
#include "tests/support/modeler_script.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

using namespace testing;

std::string Vertices4() {
  return VertexByClicks(0, 0, 0) + VertexByClicks(40, 0, 0) + VertexByClicks(40, 40, 0) + VertexByClicks(0, 40, 0);
}

TEST(FileCommands, ModelMadeInTheEditorSurvivesSaveNewAndOpen) {
  TempFolder folder;
  const std::string script = "wait 50\n" + Vertices4() + VertexByClicks(16, 16, 80) +
                             CaptureInView2({{0, 0}, {40, 0}, {40, 40}, {0, 40}}) + menu::Save() + Name("model.pln") +
                             "wait 100\nshot saved\n" + menu::New() + "wait 100\nshot new\n" + menu::Open() +
                             Name("model.pln") + "wait 100\nshot opened\n" + menu::SaveAs() + Name("copy.pln") +
                             "wait 100\n";
  std::string written;
  bool sawSaved = false, sawNew = false, sawOpened = false;
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  run.actions = {{"saved",
                  [&](Modeler& m, Dos&) {
                    sawSaved = true;
                    written = FormatModel(m.files.modelToWrite());
                    EXPECT_EQ(m.store.vertexCount, 5);
                    ASSERT_EQ(m.store.faceCount, 1);
                    const Face& f = m.store.faces[1];
                    EXPECT_EQ(f.count, 5);
                    const int16_t slots[5] = {3, 4, 1, 2, 3};
                    for (int k = 1; k <= 5; ++k) EXPECT_EQ(f.index[k], slots[k - 1]) << k;
                    EXPECT_EQ(m.store.vertices[5].z, 80);
                    EXPECT_EQ(m.files.currentFileName, "model.pln");
                    EXPECT_FALSE(m.files.saveAsPending);
                  }},
                 {"new",
                  [&](Modeler& m, Dos&) {
                    sawNew = true;
                    EXPECT_EQ(m.store.vertexCount, 0);
                    EXPECT_EQ(m.store.faceCount, 0);
                    EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);
                    EXPECT_EQ(m.files.currentFileName, "model.pln");  // New keeps the name
                  }},
                 {"opened", [&](Modeler& m, Dos&) {
                    sawOpened = true;
                    EXPECT_EQ(FormatModel(m.files.modelToWrite()), written);
                    EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);
                    EXPECT_EQ(m.store.drawOrder[1], 1);
                  }}};
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << outcome.message;
  ASSERT_TRUE(sawSaved && sawNew && sawOpened);

  EXPECT_EQ(folder.Read("model.pln"), written);
  EXPECT_EQ(folder.Read("copy.pln"), written);
  EXPECT_EQ(written.substr(0, 5), "5 \r\n0");
  // The same picture after the open as after the save, and another between.
  EXPECT_EQ(FirstDifference(run.Shot("saved"), run.Shot("opened"), 0, 0, 639, kAboveStatus).Text(), "");
  EXPECT_NE(FirstDifference(run.Shot("saved"), run.Shot("new"), 0, 0, 639, kAboveStatus).Text(), "");
  EXPECT_EQ(run.program->files.currentFileName, "copy.pln");
  // Every saved rectangle went back to the heap.
  EXPECT_EQ(run.dos.heap.MaxAvail(), EditorHeapFree());
}

TEST(FileCommands, SaveAfterOpenAsksForANameAndRefusesTheOpenedOne) {
  TempFolder folder;
  const std::string old = ModelText({{8, 16, 24}, {-8, 0, 40}, {0, 80, 0}}, {{7, 1, 2, 3, 1}}, {-1});
  folder.Write("old.pln", old);
  const std::string script = "wait 50\n" + menu::Open() + Name("old.pln") + "wait 100\n" + menu::Save() +
                             Name("old.pln") + "wait 50\nshot again\n" + Name("new.pln") + "wait 100\nshot saved\n" +
                             menu::New() + "wait 50\n" + menu::Save() + "wait 100\n";
  bool sawAgain = false, sawSaved = false;
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  run.actions = {{"again",
                  [&](Modeler& m, Dos& dos) {
                    sawAgain = true;
                    // Still in the prompt: the box drawn afresh, its field empty.
                    const Picture page = dos.graph.PageCopy(0);
                    for (int x = 159; x <= 253; ++x)
                      for (int y = 125; y <= 133; ++y) ASSERT_EQ(page.At(x, y), 7) << x << ", " << y;
                    EXPECT_EQ(page.At(10, 120), 15);  // raised box
                    EXPECT_EQ(page.At(157, 124), 0);  // sunken field
                    EXPECT_TRUE(m.files.saveAsPending);
                  }},
                 {"saved", [&](Modeler& m, Dos&) {
                    sawSaved = true;
                    EXPECT_EQ(m.files.currentFileName, "new.pln");
                    EXPECT_FALSE(m.files.saveAsPending);
                  }}};
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  ASSERT_TRUE(sawAgain && sawSaved);
  EXPECT_EQ(folder.Read("old.pln"), old);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"new.pln", "old.pln"}));
  // Plain Save after New writes the empty model to the name last saved, asking nothing.
  EXPECT_EQ(folder.Read("new.pln"), "0 \r\n0 \r\n\r\n");
}

TEST(FileCommands, SaveAsAsksAgainForAnExistingOrEmptyNameUntilEsc) {
  TempFolder folder;
  folder.Write("a.pln", "0 \r\n0 \r\n\r\n");
  const std::string script = "wait 50\nshot before\n" + menu::SaveAs() + Name("a.pln") + Name("") + "key Esc\nwait 100\n";
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.pln"});
  EXPECT_TRUE(m.files.saveAsPending);
  EXPECT_EQ(m.files.currentFileName, "");
  EXPECT_EQ(m.screen.reloadRequested, 0);
  // The screen under the prompt and the pull-down is back as it was.
  EXPECT_EQ(FirstDifference(run.Shot("before"), run.Page(), 0, 23, 639, kAboveStatus).Text(), "");
  EXPECT_EQ(run.dos.heap.MaxAvail(), EditorHeapFree());
}

TEST(FileCommands, OpenAsksAgainForMissingAndEmptyNamesAndEscChangesNothing) {
  TempFolder folder;
  folder.Write("m.pln", ModelText({{0, 0, 0}}, {}, {}));
  const std::string script = "wait 50\n" + VertexByClicks(8, 8, 8) + menu::Open() + Name("none.pln") + Name("") +
                             "key Esc\nwait 100\n";
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  EXPECT_EQ(m.store.vertexCount, 1);
  EXPECT_EQ(m.store.vertices[1].x, 8);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kVertexAdded);
  EXPECT_EQ(m.files.currentFileName, "");
}

TEST(FileCommands, ExitEndsWithCodeOneWithoutSaving) {
  TempFolder folder;
  ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(8, 8, 8) + menu::Exit() + "wait 100\n",
                          {.folder = folder.path()});
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_FALSE(run.dos.graph.GraphicsOn());
  EXPECT_EQ(run.dos.heap.MaxAvail(), Heap::kDefaultBytes);
}

// A model of n vertices (all at the origin) and no faces.
std::string ManyVertices(int n) {
  std::string s = std::to_string(n) + " \r\n";
  for (int i = 0; i < n; ++i) s += "0 0 0 \r\n";
  return s + "0 \r\n\r\n";
}

TEST(FileCommands, OpenRefusesWhatTheTablesCannotTakeAndKeepsTheModel) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // after the name
  } cases[] = {
      {"1001 vertices", ManyVertices(1001), " refused: too many vertices"},
      {"an index past N", "2 \r\n0 0 0 \r\n1 1 1 \r\n1 \r\n7 3 1 2 3 \r\n\r\n-1 ", " refused: bad index in face 1"},
      {"seven indices", "1 \r\n0 0 0 \r\n1 \r\n7 7 1 1 1 1 1 1 1 \r\n\r\n-1 ", " refused: face 1 too long"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("big.pln", c.bytes);
    bool sawShown = false;
    Picture shown;
    ProgramRun<Modeler> run(
        "wait 50\n" + VertexByClicks(8, 8, 8) + menu::Open() + Name("big.pln") + "wait 1000\nshot shown\nwait 3000\n",
        {.folder = folder.path()});
    run.actions = {{"shown", [&](Modeler&, Dos& dos) {
                      sawShown = true;
                      shown = dos.graph.PageCopy(0);
                    }}};
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    ASSERT_TRUE(sawShown);
    const Modeler& m = *run.program;
    EXPECT_EQ(m.store.vertexCount, 1) << c.what;
    EXPECT_EQ(m.store.vertices[1].x, 8) << c.what;
    EXPECT_EQ(m.files.currentFileName, "") << c.what;
    EXPECT_EQ(m.screen.lastEdit, EditorScreen::kVertexAdded) << c.what;
    // The message names the file and stands a second later while the main
    // loop turns; the hint takes the row back after a few seconds.
    const std::string message = "big.pln" + std::string(c.message);
    EXPECT_EQ(FirstDifference(StatusReference(shown, message), shown, 0, 470, 639, 479).Text(), "") << c.what;
    EXPECT_NE(FirstDifference(StatusReference(shown, message), run.Page(), 0, 470, 639, 479).Text(), "") << c.what;
  }
}

// Files read only in part, as the reading rules give them: the values before
// a bad token or the file's end as written, every later value 0.
struct PartRead {
  const char* what;
  std::string bytes;
  std::string asRead;   // the model the rules give, as Save writes it
  const char* problem;  // after "bad.pln read in part: "
};

std::vector<PartRead> PartReads() {
  const std::string triangle = "3 \r\n0 0 0 \r\n8 0 0 \r\n0 8 0 \r\n";
  return {
      {"ends inside a vertex", "3 \r\n1 2 3 \r\n4 5", "3 \r\n1 2 3 \r\n4 5 0 \r\n0 0 0 \r\n0 \r\n\r\n",
       "file ends early"},
      {"no cull marks", triangle + "1 \r\n7 4 1 2 3 1 \r\n", triangle + "1 \r\n7 4 1 2 3 1 \r\n\r\n0 ",
       "file ends early"},
      {"a bad token for an index", triangle + "2 \r\n7 4 1 2 x 1 \r\n7 3 1 2 3 \r\n\r\n-1 -1 ",
       triangle + "2 \r\n7 4 1 2 0 0 \r\n0 0 \r\n\r\n0 0 ", "bad number"},
      {"a coordinate beyond 16 bits", "2 \r\n1 2 3 \r\n4 70000 6 \r\n1 \r\n7 3 1 2 1 \r\n\r\n-1 ",
       "2 \r\n1 2 3 \r\n4 0 0 \r\n0 \r\n\r\n", "bad number"},
  };
}

TEST(FileCommands, OpenTakesAFileReadInPartAsTheRulesGiveItAndSaysSo) {
  for (const PartRead& c : PartReads()) {
    TempFolder folder;
    folder.Write("bad.pln", c.bytes);
    ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(8, 8, 8) + menu::Open() + Name("bad.pln") +
                                "wait 1000\nshot shown\n" + menu::Save() + Name("new.pln") + "wait 100\n",
                            {.folder = folder.path()});
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    const Picture shown = run.Shot("shown");
    const std::string message = "bad.pln read in part: " + std::string(c.problem);
    // Over the rebuild the Open asked for, and still a second later.
    EXPECT_EQ(FirstDifference(StatusReference(shown, message), shown, 0, 470, 639, 479).Text(), "") << c.what;
    EXPECT_EQ(folder.Read("new.pln"), c.asRead) << c.what;
    EXPECT_EQ(folder.Read("bad.pln"), c.bytes) << c.what;
    EXPECT_EQ(run.program->files.currentFileName, "new.pln") << c.what;
    EXPECT_EQ(run.program->screen.lastEdit, EditorScreen::kNothingToUndo) << c.what;
  }
}

// After a prompted Save, plain Save writes to the file opened since without
// asking; but not over a file read only in part, which it would cut down.
TEST(FileCommands, PlainSaveAfterOpeningAFileReadInPartAsksForAName) {
  const std::string whole = ModelText({{8, 0, 0}, {0, 8, 0}, {0, 0, 8}}, {{7, 1, 2, 3, 1}}, {-1});
  struct Case {
    const char* what;
    std::string bytes;
    bool asks;
  } cases[] = {{"a whole file", whole, false}, {"a file read in part", PartReads()[1].bytes, true}};
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("opened.pln", c.bytes);
    std::string script = "wait 50\n" + VertexByClicks(8, 8, 8) + menu::Save() + Name("first.pln") + "wait 100\n" +
                         menu::Open() + Name("opened.pln") + "wait 100\n" + menu::Save() + "wait 50\nshot save\n";
    if (c.asks) script += Name("second.pln") + "wait 100\n";
    ProgramRun<Modeler> run(script, {.folder = folder.path()});
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    EXPECT_EQ(run.Shot("save").At(10, 120) == 15, c.asks) << c.what << ": the prompt";
    const Modeler& m = *run.program;
    if (c.asks) {
      EXPECT_EQ(folder.Read("opened.pln"), c.bytes) << c.what;
      EXPECT_EQ(folder.Read("second.pln"), PartReads()[1].asRead) << c.what;
      EXPECT_EQ(m.files.currentFileName, "second.pln") << c.what;
    } else {
      EXPECT_EQ(folder.Files(), (std::vector<std::string>{"first.pln", "opened.pln"})) << c.what;
      EXPECT_EQ(m.files.currentFileName, "opened.pln") << c.what;
    }
    EXPECT_FALSE(m.files.saveAsPending) << c.what;
  }
}

// A folder that nobody may write into, not even root: read-only, and
// immutable where the file system has that flag. False when neither holds.
bool MakeUnwritable(const std::filesystem::path& dir) {
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                        std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  const auto probe = dir / "probe";
  if (const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644); fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0) return false;
    int flags = 0;
    const bool set = ::ioctl(dirFd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= FS_IMMUTABLE_FL, ::ioctl(dirFd, FS_IOC_SETFLAGS, &flags) == 0);
    ::close(dirFd);
    if (!set) return false;
  }
  return true;
}

void MakeWritable(const std::filesystem::path& dir) {
  if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dirFd >= 0) {
    int flags = 0;
    if (::ioctl(dirFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(dirFd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(dirFd);
  }
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
}

TEST(FileCommands, FailedWritesAreReportedAndLeaveTheOldFileWhole) {
  struct Case {
    const char* what;
    bool unwritableFolder;
    const char* error;
  } cases[] = {{"a folder that cannot be written", true, "5"}, {"a write that breaks off", false, "101"}};
  for (const Case& c : cases) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "d");
    const std::string old = ModelText({{8, 0, 0}, {0, 8, 0}, {0, 0, 8}}, {{7, 1, 2, 3, 1}}, {-1});
    folder.Write("d/m.pln", old);

    bool unwritable = false;
    // Writable again before the folder goes, whatever the test found.
    struct Restore {
      std::filesystem::path dir;
      ~Restore() { MakeWritable(dir); }
    } restore{folder.path() / "d"};
    const auto breakWrites = [&](Dos& dos) {
      if (c.unwritableFolder)
        unwritable = MakeUnwritable(folder.path() / "d");
      else
        dos.disk.InjectWriteFailureAfter(10);
    };
    // Save to the opened file's name: plain Save after a prompted save.
    const std::string script = "wait 50\n" + menu::Open() + Name("d/m.pln") + "wait 50\n" + menu::SaveAs() +
                               Name("d/x.pln") + "wait 50\nshot break\n" + VertexByClicks(8, 8, 8) + menu::Save() +
                               "wait 1000\nshot shown\n";
    Picture shown;
    ProgramRun<Modeler> run(script, {.folder = folder.path()});
    run.actions = {{"break", [&](Modeler&, Dos& dos) { breakWrites(dos); }},
                   {"shown", [&](Modeler&, Dos& dos) { shown = dos.graph.PageCopy(0); }}};
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    MakeWritable(folder.path() / "d");
    if (c.unwritableFolder && !unwritable) {
      ADD_FAILURE() << "could not make a folder unwritable here";
      continue;
    }
    const Modeler& m = *run.program;
    EXPECT_EQ(m.store.vertexCount, 4) << c.what;
    EXPECT_EQ(folder.Read("d/x.pln"), old) << c.what;  // as Save as wrote it, before the failure
    EXPECT_EQ(m.files.currentFileName, "d/x.pln") << c.what;
    const std::string message = "d/x.pln not written: error " + std::string(c.error);
    EXPECT_EQ(FirstDifference(StatusReference(shown, message), shown, 0, 470, 639, 479).Text(), "") << c.what;
    // No file of the failed write is left beside it.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path() / "d"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"m.pln", "x.pln"})) << c.what;
  }
}

TEST(FileCommands, SaveAsIntoAMissingFolderIsReportedAndAsksAgainNextTime) {
  TempFolder folder;
  const std::string script = "wait 50\n" + VertexByClicks(8, 8, 8) + menu::SaveAs() + Name("nodir/a.pln") +
                             "wait 500\nshot shown\n" + menu::Save() + "wait 100\nshot prompt\nkey Esc\nwait 100\n";
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Picture shown = run.Shot("shown");
  EXPECT_EQ(FirstDifference(StatusReference(shown, "nodir/a.pln not written: error 3"), shown, 0, 470, 639, 479).Text(),
            "");
  EXPECT_EQ(run.Shot("prompt").At(10, 120), 15);  // the next Save asks for a name
  EXPECT_TRUE(folder.Files().empty());
  EXPECT_EQ(run.program->files.currentFileName, "");
  EXPECT_TRUE(run.program->files.saveAsPending);
}

}  // namespace
}  // namespace grani
