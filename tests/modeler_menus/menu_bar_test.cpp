// The menu bar run headless: titles highlighting under a resting pointer, a
// pull-down opened (pointer moved onto its first item), crossed and left
// without running anything and the screen put back exactly, dead entries,
// both buttons at once, the rows under barArea, Exit, and the exit when the
// heap cannot hold a saved rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menus_fixture.h"
#include "modeler/menus/menu_bar.h"
#include "platform/cp866.h"

namespace grani {
namespace {

using testing::ProgramRun;
using testing::WithText;

// Everything above the status and hint row, which moves on its own.
constexpr int kAboveHint = 460;

// The pointer once over "Файл" and away again, so the title has been drawn
// by its first highlight (its label sits one pixel further right and down
// from then on); then the shot "before". The bar only sees the pointer move
// when it differs from where the bar last saw it, so the pointer comes back
// to another spot of the title.
const std::string kSettle = "move 30 10\nwait 100\nmove 300 300\nwait 100\nshot before\n";
const std::string kOpenFile = "move 20 10\nwait 100\nclick 20 10\nwait 100\n";

uint64_t StoreBytes() {
  return 2 * ModelStore::kTrigTableBytes + ModelStore::kOrientationBytes + ModelStore::kDepthKeysBytes +
         ModelStore::kDrawOrderBytes;
}

TEST(PullDown, OpensWithThePointerOnItsFirstItemHighlighted) {
  ProgramRun<Modeler> run(kSettle + kOpenFile);
  const RunOutcome outcome = run.Run();
  // The pull-down is modal and still open when the script is over.
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << outcome.message;
  EXPECT_EQ(run.dos.mouse.X(), 25);
  EXPECT_EQ(run.dos.mouse.Y(), 25);

  // Item 1 highlighted: white label on blue inside its outer ring.
  Picture expected = run.dos.graph.PageCopy(0);
  for (int y = 21; y <= 35; ++y)
    for (int x = 11; x <= 193; ++x) expected.pixels[size_t(y) * 640 + size_t(x)] = 1;
  expected = WithText(expected, 14, 23, 15, "Новый            Alt-Н"_cp);
  EXPECT_EQ(FirstDifference(expected, run.dos.graph.PageCopy(0), 11, 21, 193, 35).Text(), "");
  // The other items plain, their labels in brown on grey as first drawn.
  EXPECT_EQ(run.Pixel(12, 38), 7);
  Picture plain = run.dos.graph.PageCopy(0);
  for (int y = 37; y <= 51; ++y)
    for (int x = 11; x <= 193; ++x) plain.pixels[size_t(y) * 640 + size_t(x)] = 7;
  plain = WithText(plain, 13, 38, 6, "Открыть          Alt-О"_cp);
  EXPECT_EQ(FirstDifference(plain, run.dos.graph.PageCopy(0), 11, 37, 193, 51).Text(), "");

  // The raised frame round the six items: x 10 to 194, y 20 to 116.
  struct Px {
    int x, y, colour;
  } frame[] = {{10, 20, 15}, {194, 20, 0}, {100, 20, 15}, {10, 60, 15},  // the right edge ends on the top row
               {10, 116, 0}, {194, 116, 0}, {100, 116, 0}, {194, 60, 0}};
  for (const Px& p : frame) EXPECT_EQ(run.Pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
  // Its title stays highlighted.
  EXPECT_EQ(run.Pixel(11, 4), 1);
}

TEST(PullDown, CrossedAndLeftRunsNothingAndPutsTheScreenBack) {
  // Down over every item, Exit last, then off the menu.
  std::string script = kSettle + kOpenFile;
  for (int y : {40, 56, 72, 88}) script += "move 25 " + std::to_string(y) + "\nwait 30\n";
  script += "move 25 105\nwait 30\nshot onExit\nmove 300 300\nwait 200\n";
  bool sawExitItem = false;
  ProgramRun<Modeler> run(script);
  run.actions = {{"onExit", [&](Modeler& m, Dos&) {
                    sawExitItem = true;
                    const Picture page = m.dos.graph.PageCopy(0);
                    EXPECT_EQ(page.At(12, 102), 1);  // "Выход" highlighted
                    EXPECT_EQ(page.At(12, 28), 7);   // "Новый" plain again
                    EXPECT_EQ(page.At(12, 86), 7);
                  }}};
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << outcome.message;
  EXPECT_TRUE(sawExitItem);
  EXPECT_FALSE(run.program->files.exitRequested);
  EXPECT_EQ(run.program->menus.currentTitle, 0);
  EXPECT_EQ(FirstDifference(*run.backend.FindShot("before"), run.dos.graph.PageCopy(0), 0, 0, 639, kAboveHint).Text(),
            "");
  // Every saved rectangle was given back.
  uint64_t titles = 0;
  for (int i = 1; i <= MenuBar::kTitles; ++i) titles += run.program->desk.menuTitles[i].savedSize;
  EXPECT_EQ(run.dos.heap.MaxAvail(), Heap::kDefaultBytes - StoreBytes() - titles);
}

TEST(PullDown, PointerUpOntoTheTitleClosesItAndAClickOpensItAgain) {
  bool sawClosed = false;
  ProgramRun<Modeler> run(kSettle + kOpenFile + "move 25 10\nwait 100\nshot closed\nclick 25 10\nwait 100\n");
  run.actions = {{"closed", [&](Modeler& m, Dos&) {
                    sawClosed = true;
                    const Picture page = m.dos.graph.PageCopy(0);
                    EXPECT_NE(page.At(12, 28), 1);  // the pull-down is gone
                    EXPECT_EQ(page.At(11, 4), 1);   // its title still highlighted
                    EXPECT_EQ(m.menus.currentTitle, 1);
                  }}};
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_TRUE(sawClosed);
  // Open again: the pointer on item 1, which is highlighted.
  EXPECT_EQ(run.dos.mouse.X(), 25);
  EXPECT_EQ(run.dos.mouse.Y(), 25);
  EXPECT_EQ(run.Pixel(12, 28), 1);
}

TEST(MenuBar, EntriesWithoutAFunctionChangeNothing) {
  struct Case {
    const char* what;
    int titleX;  // a point on the title
    int itemY;   // a point on the entry, or 0 for the title itself
  } cases[] = {
      {"Рисунок", 200, 0},        {"Параметры", 260, 0},        {"Закрыть", 20, 60},
      {"Повторить", 70, 44},      {"Вырезать", 70, 60},         {"Копировать", 70, 76},
      {"Вставить", 70, 92},       {"Очистить выделение", 70, 108},
  };
  for (const Case& c : cases) {
    const std::string title = std::to_string(c.titleX) + " 10\n";
    std::string script = "move " + std::to_string(c.titleX + 2) + " 10\nwait 100\nmove 300 300\nwait 100\n";
    if (c.itemY == 0) {
      // The title stays highlighted while the pointer rests on it.
      script += "move " + title + "wait 100\nshot before\nclick " + title + "wait 200\n";
    } else {
      const std::string item = std::to_string(c.titleX + 5) + " " + std::to_string(c.itemY) + "\n";
      script += "shot before\nmove " + title + "wait 100\nclick " + title + "wait 100\nmove " + item +
                "wait 100\nclick " + item + "wait 200\n";
    }
    ProgramRun<Modeler> run(script);
    const RunOutcome outcome = run.Run();
    ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << c.what << ": " << outcome.message;
    const Modeler& m = *run.program;
    EXPECT_EQ(FirstDifference(*run.backend.FindShot("before"), run.dos.graph.PageCopy(0), 0, 0, 639, kAboveHint).Text(),
              "")
        << c.what;
    EXPECT_EQ(m.screen.reloadRequested, 0) << c.what;
    EXPECT_FALSE(m.files.exitRequested) << c.what;
    EXPECT_FALSE(m.placement.objectModeRequested) << c.what;
  }
}

TEST(MenuBar, TheRowsUnderBarAreaAreNotOnTheBar) {
  for (int y : {15, 19}) {
    const std::string below = "20 " + std::to_string(y) + "\n";
    ProgramRun<Modeler> run("move 20 10\nwait 100\nshot on\nmove " + below + "wait 100\nshot below\nclick " + below +
                            "wait 200\n");
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
    EXPECT_EQ(run.backend.FindShot("on")->At(11, 4), 1) << y;
    // On the title's rectangle, yet unhighlighted, and a click there opens nothing.
    EXPECT_EQ(run.backend.FindShot("below")->At(11, 4), 7) << y;
    EXPECT_EQ(run.Pixel(11, 4), 7) << y;
    EXPECT_EQ(run.Pixel(12, 28), 7) << y;
    EXPECT_EQ(run.program->menus.currentTitle, 0) << y;
  }
}

TEST(MenuBar, ExitEndsTheProgramWithCodeOne) {
  ProgramRun<Modeler> run(kOpenFile + "move 25 105\nwait 50\nclick 25 105\nwait 100\n");
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_FALSE(run.dos.graph.GraphicsOn());
  // Menus destroyed and the store released: the whole heap is free again.
  EXPECT_EQ(run.dos.heap.MaxAvail(), Heap::kDefaultBytes);
  EXPECT_EQ(run.out.str(), "");
}

TEST(MenuBar, NoRoomForASavedRectangleEndsTheProgram) {
  uint64_t titles = 0;
  for (const char* t : {"Файл", "Правка", "Объект", "Рисунок", "Параметры", "Справка", "Просмотр"})
    titles += Graph::ImageSize(0, 0, 8 * int(cp866::FromUtf8(t).size() + 1), 16);
  const uint64_t fileItem = Graph::ImageSize(10, 20, 194, 36);
  struct Case {
    const char* what;
    uint64_t heap;
    std::string script;
  } cases[] = {
      {"at start-up, the first title", StoreBytes() + 100, "wait 100\n"},
      {"at start-up, the last title", StoreBytes() + titles - 1, "wait 100\n"},
      {"opening a pull-down", StoreBytes() + titles + 3 * fileItem, kOpenFile},
  };
  for (const Case& c : cases) {
    ProgramRun<Modeler> run(c.script, {.heapBytes = c.heap});
    const RunOutcome outcome = run.Run();
    ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << c.what << ": " << outcome.message;
    EXPECT_EQ(outcome.exitCode, 1) << c.what;
    EXPECT_FALSE(run.dos.graph.GraphicsOn()) << c.what;
    EXPECT_EQ(run.out.str(), "screen not saved - no free memory\n") << c.what;
  }
}

// The menu bar served directly, turn by turn, with the buttons set as a
// backend would deliver them.
struct DirectRun {
  ProgramRun<Modeler> run{"wait 10000\n"};
  Modeler& m = *run.program;
  void Pointer(int x, int y) { run.dos.Deliver(InputEvent{.kind = InputEvent::Kind::MouseMove, .x = int16_t(x), .y = int16_t(y)}); }
  void Buttons(uint8_t bits, bool down) {
    for (uint8_t b : {1, 2, 4})
      if (bits & b)
        run.dos.Deliver(InputEvent{.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, .button = b});
  }
  RunOutcome Run(const std::function<void()>& turns) {
    return run.RunPiece([&](Modeler&) {
      m.startUp();
      turns();
    });
  }
};

TEST(MenuBar, LeftAndRightTogetherRunNothing) {
  DirectRun d;
  uint64_t freeWithBar = 0;
  const RunOutcome outcome = d.Run([&] {
    d.Pointer(20, 10);
    d.m.menus.pollMenuBar();  // the pointer moved: "Файл" highlighted
    freeWithBar = d.run.dos.heap.MaxAvail();
    d.Buttons(Mouse::Left | Mouse::Right, true);
    for (int turn = 0; turn < 5; ++turn) d.m.menus.pollMenuBar();
    d.Buttons(Mouse::Left | Mouse::Right, false);
    d.m.menus.pollMenuBar();
  });
  // Had the pull-down opened, it would still be waiting for the pointer.
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  EXPECT_EQ(d.m.menus.currentTitle, 1);
  EXPECT_EQ(d.run.dos.heap.MaxAvail(), freeWithBar);
  EXPECT_EQ(d.run.Pixel(12, 28), 7);
}

TEST(MenuBar, RedrawPaintsTheDeskAndPlainTitlesAndDestroyPutsTheDeskBack) {
  DirectRun d;
  uint64_t freeBefore = 0;
  const RunOutcome outcome = d.Run([&] {
    d.Pointer(130, 10);
    d.m.menus.pollMenuBar();  // "Объект" highlighted
    EXPECT_EQ(d.run.Pixel(126, 4), 1);
    d.run.dos.graph.SetFillStyle(SolidFill, 12);
    d.run.dos.graph.Bar(300, 300, 310, 310);
    d.m.desk.redrawMenuBar();
    EXPECT_EQ(d.run.Pixel(305, 305), 7);
    EXPECT_EQ(d.run.Pixel(126, 4), 7);
    EXPECT_EQ(d.run.Pixel(600, 21), 0);
    EXPECT_EQ(d.run.Pixel(600, 22), 15);

    freeBefore = d.run.dos.heap.MaxAvail();
    // The titles saved the plain desk at start-up and put it back.
    d.m.desk.destroyMenuBar();
  });
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  for (int x = 10; x <= 476; ++x)
    for (int y = 3; y <= 19; ++y) ASSERT_EQ(d.run.Pixel(x, y), 7) << x << ", " << y;
  uint64_t titles = 0;
  for (int i = 1; i <= MenuBar::kTitles; ++i) titles += d.m.desk.menuTitles[i].savedSize;
  EXPECT_EQ(d.run.dos.heap.MaxAvail(), freeBefore + titles);
}

}  // namespace
}  // namespace grani
