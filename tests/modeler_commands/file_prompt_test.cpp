// The file-name prompt's one-line field, driven by scripted keys: Enter,
// Esc, Backspace, extended keys and the twelve-character limit; what the
// field shows; and the end of the run when the heap cannot hold the screen
// under the box.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/model_text.h"
#include "tests/support/modeler_script.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

using namespace testing;

TEST(EditLine, KeysGiveTheTextOrEsc) {
  struct Case {
    const char* what;
    const char* keys;  // script lines
    std::string result;
  } cases[] = {
      {"five characters and Enter", "type abcde\nkey Enter\n", "abcde"},
      {"Enter alone", "key Enter\n", ""},
      {"Backspace takes the last back", "type ab\nkey Backspace\ntype c\nkey Enter\n", "ac"},
      {"Backspace on an empty field", "key Backspace\nkey Backspace\ntype x\nkey Enter\n", "x"},
      {"extended keys are ignored", "key Up\ntype a\nkey Left\nkey F1\nkey Enter\n", "a"},
      {"Esc", "type ab\nkey Esc\n", "esc"},
      {"Cyrillic", "type файл.pln\nkey Enter\n", "файл.pln"},
      {"twelve and Esc: the thirteenth key ends", "type abcdefghijkl\nkey Esc\n", "abcdefghijkl"},
      {"twelve and Backspace", "type abcdefghijkl\nkey Backspace\n", "abcdefghijkl"},
      {"twelve and a thirteenth character", "type abcdefghijklm\nkey Enter\n", "abcdefghijkl"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ProgramRun<Modeler> run(std::string("wait 20\n") + c.keys, {.folder = folder.path()});
    std::string result = "(none)";
    const RunOutcome outcome = run.RunPiece([&](Modeler& m) {
      m.startUp();
      result = m.prompt.editLine(159, 125);
    });
    ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << c.what << ": " << outcome.message;
    EXPECT_EQ(result, cp866::FromUtf8(c.result)) << c.what;
  }
}

TEST(EditLine, BackspaceErasesTheCellAndTheNextCharacterTakesIt) {
  TempFolder folder;
  ProgramRun<Modeler> run(
      "wait 20\nshot before\ntype ab\nwait 20\nshot ab\nkey Backspace\nwait 20\nshot erased\n"
      "type c\nkey Enter\n",
      {.folder = folder.path()});
  ASSERT_EQ(run.RunPiece([](Modeler& m) {
                 m.startUp();
                 m.dos.graph.SetColor(0);
                 m.prompt.editLine(159, 125);
               })
                .kind,
            RunOutcome::Kind::Exited);
  const Picture before = run.Shot("before");
  const auto text = [&](std::string_view t) {
    return DrawnOver(before, [&](Graph& g) {
      g.SetColor(0);
      g.OutTextXY(159, 125, t);
    });
  };
  EXPECT_EQ(FirstDifference(text("ab"), run.Shot("ab"), 150, 120, 260, 140).Text(), "");
  // The second cell and the first column of the third are grey.
  const Picture erased = DrawnOver(text("ab"), [](Graph& g) {
    g.SetFillStyle(SolidFill, 7);
    g.Bar(167, 125, 175, 133);
  });
  EXPECT_EQ(FirstDifference(erased, run.Shot("erased"), 150, 120, 260, 140).Text(), "");
  const Picture ac = DrawnOver(erased, [](Graph& g) {
    g.SetColor(0);
    g.OutTextXY(159, 125, "ac");
  });
  EXPECT_EQ(FirstDifference(ac, run.Page(), 150, 120, 260, 140).Text(), "");
}

TEST(FilePrompt, PutsTheScreenBackAndGivesItsMemoryBack) {
  TempFolder folder;
  folder.Write("m.pln", "0 \r\n0 \r\n\r\n");
  // The piece waits for the first key, so the shot before shows the editor.
  ProgramRun<Modeler> run(
      "wait 20\nshot before\nwait 20\nkey '!'\ntype zz\nkey Enter\nwait 20\nshot box\ntype m.pln\nkey Enter\n",
      {.folder = folder.path()});
  std::string name;
  uint64_t heapInBox = 0;
  run.actions["box"] = [&](Modeler&, Dos& dos) { heapInBox = dos.heap.MaxAvail(); };
  ASSERT_EQ(run.RunPiece([&](Modeler& m) {
                 m.startUp();
                 m.dos.keyboard.ReadKey();
                 name = m.prompt.promptFileName(NameRule::mustExist);
               })
                .kind,
            RunOutcome::Kind::Exited);
  EXPECT_EQ(name, "m.pln");
  EXPECT_EQ(heapInBox, EditorHeapFree() - Graph::ImageSize(10, 120, 258, 140));
  EXPECT_EQ(run.dos.heap.MaxAvail(), EditorHeapFree());
  EXPECT_EQ(FirstDifference(run.Shot("before"), run.Page(), 0, 0, 639, kAboveStatus).Text(), "");
  // The unknown name was asked for again in a box drawn afresh.
  const Picture box = run.Shot("box");
  EXPECT_EQ(box.At(10, 120), 15);
  EXPECT_EQ(box.At(258, 140), 0);
  EXPECT_EQ(box.At(200, 130), 7);
  EXPECT_TRUE(run.dos.mouse.CursorVisible());
}

TEST(FilePrompt, NoRoomForTheScreenUnderTheBoxEndsTheProgram) {
  TempFolder folder;
  // Room for the store, the titles and the File pull-down, not for the box.
  const uint64_t pullDown = 6 * uint64_t(Graph::ImageSize(10, 20, 194, 36));
  ProgramRun<Modeler> run(
      "wait 50\n" + menu::Open() + "wait 100\n",
      {.folder = folder.path(),
       .heapBytes = StoreBytes() + TitleBytes() + pullDown + Graph::ImageSize(10, 120, 258, 140) - 1});
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_FALSE(run.dos.graph.GraphicsOn());
  EXPECT_EQ(run.out.str(), "screen not saved - no free memory\n");
}

}  // namespace
}  // namespace grani
