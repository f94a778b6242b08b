// Push buttons served by PollButtons under scripted mouse input on the
// virtual clock: where a press counts, when the handler runs, what is drawn
// raised and pressed, overlapping buttons, labels and the table's limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/headless/run_headless.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {
namespace {

// One run: a Dos on a scripted backend, its push buttons, and a main loop
// that draws the buttons once and then polls them until the script is over.
struct ButtonRun {
  explicit ButtonRun(const std::string& script) : backend(script), dos(backend), mouse(dos), buttons(dos, mouse) {
    dos.graph.InitGraph();
  }

  // Runs the loop; afterEachPoll sees the state once each PollButtons returns.
  RunOutcome Loop(const std::function<void()>& afterEachPoll = {}) {
    return RunScript(backend, [&] {
      buttons.DrawButtons();
      for (;;) {
        buttons.PollButtons();
        if (afterEachPoll) afterEachPoll();
      }
    });
  }

  uint8_t Pixel(int x, int y) const { return dos.graph.PagePixels(0)[y * Graph::kWidth + x]; }

  HeadlessBackend backend;
  Dos dos;
  MouseState mouse;
  PushButtons buttons;
};

// The page at the end of a run, to look at beside a shot.
Picture PageOf(const ButtonRun& run) { return run.dos.graph.PageCopy(0); }

// The four bevel edges and the face of a button at (x, y) with a face w wide,
// as DrawButtons leaves them: raised is lit from the top left.
void ExpectButtonDrawn(const Picture& p, int x, int y, int w, bool pressed, const std::string& what) {
  const uint8_t light = pressed ? 0 : 15, dark = pressed ? 15 : 0;
  // Top and left edges are drawn first; the right and bottom edges then take
  // the two far corners.
  for (int i = x - 1; i <= x + w; ++i) EXPECT_EQ(p.At(i, y - 1), light) << what << " top " << i;
  for (int j = y - 1; j <= y + 12; ++j) EXPECT_EQ(p.At(x - 1, j), light) << what << " left " << j;
  for (int j = y - 1; j <= y + 13; ++j) EXPECT_EQ(p.At(x + w + 1, j), dark) << what << " right " << j;
  for (int i = x - 1; i <= x + w + 1; ++i) EXPECT_EQ(p.At(i, y + 13), dark) << what << " bottom " << i;
  // The face is grey except for the blue label.
  for (int j = y; j <= y + 12; ++j)
    for (int i = x; i <= x + w; ++i) {
      const uint8_t c = p.At(i, j);
      EXPECT_TRUE(c == PushButtons::FaceColor || c == PushButtons::LabelColor) << what << " face " << i << "," << j;
    }
}

// The label's pixels, relative to (x + 2, y + 2): the place of a raised label.
std::vector<std::pair<int, int>> LabelPixels(const Picture& p, int x, int y, int w, int shift) {
  std::vector<std::pair<int, int>> out;
  for (int j = y; j <= y + 12; ++j)
    for (int i = x; i <= x + w; ++i)
      if (p.At(i, j) == PushButtons::LabelColor) out.push_back({i - x - 2 - shift, j - y - 2 - shift});
  return out;
}

TEST(PushButtons, APressOutsideThenSlidingOntoAButtonRunsIt) {
  ButtonRun run(R"(
    move 10 400
    press
    wait 50
    move 105 105
    wait 50
    release
  )");
  int runs = 0;
  run.buttons.AddButton(100, 100, "go", [&] { ++runs; });
  uint32_t version = 0;
  bool drewWhileOutside = false;
  int pollsOutside = 0;
  const RunOutcome outcome = run.Loop([&] {
    const bool outside = run.mouse.MouseX() < 100;
    if (outside && run.mouse.MouseButtons() != 0) {
      ++pollsOutside;
      drewWhileOutside |= run.dos.graph.PageVersion(0) != version;
    }
    version = run.dos.graph.PageVersion(0);
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
  EXPECT_GT(pollsOutside, 10);
  EXPECT_FALSE(drewWhileOutside);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(run.buttons.LastButton(), 1);
}

TEST(PushButtons, AReleaseFarAwayRunsTheHandlerOnceWithTheButtonRaised) {
  ButtonRun run(R"(
    move 55 45
    press
    wait 30
    shot held
    move 600 450
    wait 30
    release
    wait 100
  )");
  int runs = 0;
  bool raisedWhenRun = false;
  run.buttons.AddButton(50, 40, "OK", [&] {
    ++runs;
    raisedWhenRun = run.Pixel(49, 39) == 15 && run.Pixel(50 + 20 + 1, 40 + 13) == 0;
    EXPECT_EQ(run.mouse.MouseButtons(), 0);  // the release was waited for
  });
  run.Loop();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(raisedWhenRun);
  const ShotImage* held = run.backend.FindShot("held");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->At(49, 39), 0);  // sunk in while held
  EXPECT_EQ(held->At(71, 53), 15);
  EXPECT_EQ(run.buttons.Button(1).Pressed, 0);
}

TEST(PushButtons, AnyMouseButtonClicks) {
  struct Case {
    const char* button;
  };
  for (const Case c : {Case{"left"}, Case{"right"}, Case{"middle"}}) {
    ButtonRun run(std::string("click 205 205 ") + c.button + "\n");
    int runs = 0;
    run.buttons.AddButton(200, 200, "b", [&] { ++runs; });
    run.Loop();
    EXPECT_EQ(runs, 1) << c.button;
  }
}

TEST(PushButtons, OverlappingButtonsAreAllMarkedAndTheHighestSlotRuns) {
  ButtonRun run(R"(
    move 130 106
    press
    wait 30
    shot held
    release
  )");
  std::vector<int> ran;
  run.buttons.AddButton(100, 100, "AAAAAA", [&] { ran.push_back(1); });  // x 100..152
  run.buttons.AddButton(120, 104, "BBB", [&] { ran.push_back(2); });     // x 120..148
  run.buttons.AddButton(300, 300, "C", [&] { ran.push_back(3); });
  run.Loop();
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_EQ(run.buttons.LastButton(), 2);
  // Only the activated button's mark is cleared: the lower one stays sunk in.
  EXPECT_EQ(run.buttons.Button(1).Pressed, 1);
  EXPECT_EQ(run.buttons.Button(2).Pressed, 0);
  EXPECT_EQ(run.buttons.Button(3).Pressed, 0);
  const ShotImage* held = run.backend.FindShot("held");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->At(99, 110), 0);   // button 1's left edge: pressed
  EXPECT_EQ(held->At(119, 110), 0);  // button 2's left edge: pressed
  EXPECT_EQ(held->At(299, 305), 15);  // button 3 raised
  EXPECT_EQ(run.Pixel(99, 110), 0);   // after the click button 1 is still drawn sunk
  EXPECT_EQ(run.Pixel(119, 110), 15);
}

TEST(PushButtons, TheFaceWidthComesFromTheStoredLabel) {
  struct Case {
    const char* label;
    const char* stored;
    int width;
  };
  const Case cases[] = {
      {"", "", 4},                        // an empty label: 4 wide, 12 high
      {"X", "X", 12},
      {"ABCDEFGHIJ", "ABCDEFGHIJ", 84},   // 10 characters
      {"ABCDEFGHIJK", "ABCDEFGHIJ", 84},  // 11 are cut to 10
  };
  for (const Case& c : cases) {
    // The last pixel of the face is a hit, the bevel column beyond is not.
    ButtonRun run("click " + std::to_string(100 + c.width) + " 112\nclick " + std::to_string(101 + c.width) +
                  " 112\nclick 100 113\nclick 99 100\n");
    int runs = 0;
    run.buttons.AddButton(100, 100, c.label, [&] { ++runs; });
    EXPECT_EQ(run.buttons.Button(1).Label, c.stored) << c.label;
    EXPECT_EQ(PushButtons::FaceWidth(run.buttons.Button(1)), c.width) << c.label;
    run.Loop();
    EXPECT_EQ(runs, 1) << c.label;
    ExpectButtonDrawn(PageOf(run), 100, 100, c.width, false, c.label);
    EXPECT_EQ(run.Pixel(100 + c.width + 2, 106), 0) << c.label;  // nothing right of the bevel
  }
}

TEST(PushButtons, PressedIsTheRaisedPictureReversedWithTheLabelOneDown) {
  ButtonRun run(R"(
    move 260 150
    press
    wait 30
    shot held
    release
  )");
  run.buttons.AddButton(250, 145, "Пуск"_cp, [] {});
  run.Loop();
  // After the click: raised, the label's 8 x 8 cells from (x + 2, y + 2).
  ExpectButtonDrawn(PageOf(run), 250, 145, 36, false, "raised");
  const auto raisedLabel = LabelPixels(PageOf(run), 250, 145, 36, 0);
  EXPECT_GT(raisedLabel.size(), 20u);
  for (const auto& [dx, dy] : raisedLabel) {
    EXPECT_TRUE(dx >= 0 && dx < 32 && dy >= 0 && dy < 8) << dx << "," << dy;
  }

  // While held: the edges reversed and the same label one pixel right and down.
  const ShotImage* held = run.backend.FindShot("held");
  ASSERT_NE(held, nullptr);
  ExpectButtonDrawn(*held, 250, 145, 36, true, "pressed");
  EXPECT_EQ(LabelPixels(*held, 250, 145, 36, 1), raisedLabel);
}

TEST(PushButtons, DrawButtonsKeepsTheColourAndLeavesTheFill) {
  ButtonRun run("");
  run.buttons.AddButton(10, 10, "a", [] {});
  run.dos.graph.SetColor(5);
  run.buttons.DrawButtons();
  EXPECT_EQ(run.dos.graph.GetColor(), 5);
  run.dos.graph.Bar(300, 300, 301, 301);  // in the fill the buttons left
  EXPECT_EQ(run.Pixel(300, 300), PushButtons::FaceColor);
}

TEST(PushButtons, WithNoButtonsAPollReadsTheMouseAndReturns) {
  ButtonRun run(R"(
    move 333 222
    press
    wait 30
  )");
  uint32_t version = 0;
  int polls = 0;
  bool drew = false;
  version = run.dos.graph.PageVersion(0);
  run.Loop([&] {
    ++polls;
    drew |= run.dos.graph.PageVersion(0) != version;
  });
  EXPECT_GT(polls, 20);  // each poll returned at once, though a button stayed down
  EXPECT_FALSE(drew);
  EXPECT_EQ(run.mouse.MouseX(), 333);
  EXPECT_EQ(run.mouse.MouseY(), 222);
  EXPECT_EQ(run.mouse.MouseButtons(), Mouse::Left);
}

TEST(PushButtons, AHandlerMayClearTheTableAndRegisterANewSet) {
  ButtonRun run(R"(
    click 15 15
    click 415 415
    click 15 15
  )");
  std::vector<std::string> ran;
  run.buttons.AddButton(10, 10, "first", [&] {
    ran.push_back("first");
    // A new screen: this handler's own slot is overwritten while it runs.
    run.buttons.ClearButtons();
    run.buttons.AddButton(410, 410, std::string(200, 'x'), [&] { ran.push_back("second"); });
    run.buttons.AddButton(520, 410, "other", [&] { ran.push_back("other"); });
    run.buttons.DrawButtons();
    ran.push_back("first done");
  });
  run.Loop();
  // The third click falls where "first" was: no button there any more.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "first done", "second"}));
  EXPECT_EQ(run.buttons.ButtonCount(), 2);
  EXPECT_EQ(run.buttons.Button(1).Label, "xxxxxxxxxx");
}

TEST(PushButtons, The256thButtonIsRefused) {
  ButtonRun run("click 5 5\n");
  int lastRan = 0;
  for (int i = 1; i <= 255; ++i)
    ASSERT_TRUE(run.buttons.AddButton(int16_t(i), 0, "", [&, i] { lastRan = i; })) << i;
  EXPECT_FALSE(run.buttons.AddButton(0, 0, "extra", [&] { lastRan = -1; }));
  EXPECT_EQ(run.buttons.ButtonCount(), 255);
  run.Loop();
  EXPECT_EQ(lastRan, 5);  // buttons 1..5 hold (5, 5); the highest of them runs
  run.buttons.ClearButtons();
  EXPECT_EQ(run.buttons.ButtonCount(), 0);
  EXPECT_TRUE(run.buttons.AddButton(0, 0, "again", [] {}));
  EXPECT_EQ(run.buttons.ButtonCount(), 1);
}

}  // namespace
}  // namespace grani
