// Scenario tests of "auto": random turning segments until a key, which the
// main loop then reads; the generator is never seeded, so runs repeat.
#include <gtest/gtest.h>

#include "tests/viewer/viewer_scenario.h"

namespace grani::testing {
namespace {

using ViewerSpin = ViewerScenario;

std::string SmallModel() { return ModelText({{50, 20, 30}, {-40, 0, 10}, {0, 60, -50}}, {{5, 1, 2, 3, 1}}, {-1}); }

TEST_F(ViewerSpin, EscStopsTheSpinAndEndsTheProgram) {
  WriteFile("m.pln", SmallModel());
  const RunOutcome outcome = Run(Click(kAuto) + "wait 300\nkey Esc\nwait 500\n", {.args = {"m.pln"}});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_FALSE(dos->graph.GraphicsOn());
  const ViewParameters& a = viewer->View;
  EXPECT_NE(std::abs(a.AngleX) + std::abs(a.AngleY) + std::abs(a.AngleZ), 0);
  // Every step is 6 degrees on one axis.
  EXPECT_EQ(a.AngleX % 6, 0);
  EXPECT_EQ(a.AngleY % 6, 0);
  EXPECT_EQ(a.AngleZ % 6, 0);
}

TEST_F(ViewerSpin, RunsRepeatAndThePanelIsDeadMeanwhile) {
  WriteFile("m.pln", SmallModel());
  const std::string script = Click(kAuto) + "wait 200\n" + Click(kWire) + Click(kHome) + "wait 200\nkey 'a'\nwait 50\n";
  std::vector<ViewParameters> runs;
  for (int i = 0; i < 2; ++i) {
    const RunOutcome outcome = Run(script, {.args = {"m.pln"}});
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
    EXPECT_TRUE(viewer->WireMode) << "the click on wire did nothing";
    runs.push_back(viewer->View);
  }
  EXPECT_EQ(runs[0].AngleX, runs[1].AngleX);
  EXPECT_EQ(runs[0].AngleY, runs[1].AngleY);
  EXPECT_EQ(runs[0].AngleZ, runs[1].AngleZ);
  EXPECT_NE(std::abs(runs[0].AngleX) + std::abs(runs[0].AngleY) + std::abs(runs[0].AngleZ), 0)
      << "home was not pressed either";
}

// The spin seen frame by frame (a shot at every millisecond: each frame polls
// the keyboard once): every frame turns one axis by +6 or -6, and a segment
// of one step lasts 11 or 21 frames, so a run of equal steps is made of
// whole segments (two segments that happen to pick the same step join up).
TEST_F(ViewerSpin, SegmentsTurnOneAxisBySixFor11Or21Frames) {
  WriteFile("m.pln", SmallModel());
  std::string script = Click(kAuto);
  for (int i = 0; i < 200; ++i) script += "shot f\nwait 1\n";
  script += "key 'a'\n";
  std::vector<std::array<int32_t, 3>> frames;
  Run(script, {.args = {"m.pln"}, .onShot = [&](const std::string&, Viewer& v) {
                 frames.push_back({v.View.AngleX, v.View.AngleY, v.View.AngleZ});
               }});
  ASSERT_EQ(frames.size(), 200u);

  // The steps between frames; a frame seen twice (the segment's end, where
  // the next one is chosen) closes a run as well.
  const auto turn = [](int32_t from, int32_t to) {
    const int32_t d = ((to - from) % 360 + 540) % 360 - 180;  // into -180..179
    return d;
  };
  std::vector<std::array<int32_t, 3>> steps;
  std::vector<int> runs;  // lengths of runs of one step
  int run = 0;
  std::array<int32_t, 3> last{};
  for (size_t i = 1; i < frames.size(); ++i) {
    const std::array<int32_t, 3> step{turn(frames[i - 1][0], frames[i][0]), turn(frames[i - 1][1], frames[i][1]),
                                      turn(frames[i - 1][2], frames[i][2])};
    if (step == std::array<int32_t, 3>{0, 0, 0}) {
      if (run > 0) runs.push_back(run);
      run = 0;
      continue;
    }
    SCOPED_TRACE(i);
    EXPECT_EQ(std::abs(step[0]) + std::abs(step[1]) + std::abs(step[2]), 6) << "one axis, 6 degrees";
    for (int32_t a : frames[i]) EXPECT_LT(std::abs(a), 360);
    if (run > 0 && step != last) {
      runs.push_back(run);
      run = 0;
    }
    last = step;
    ++run;
  }
  // The first and last runs are cut by the window of shots.
  ASSERT_GE(runs.size(), 4u);
  for (size_t i = 1; i < runs.size(); ++i) {
    const int n = runs[i];
    bool whole = false;
    for (int a = 0; 11 * a <= n; ++a) whole = whole || (n - 11 * a) % 21 == 0;
    EXPECT_TRUE(whole) << "a run of " << n << " frames";
  }
}

// The key that stops the spin then acts as a key: "6" turns once more.
TEST_F(ViewerSpin, TheStoppingKeyIsReadByTheMainLoop) {
  WriteFile("m.pln", SmallModel());
  std::vector<ViewParameters> seen;
  const auto record = [&](const std::string&, Viewer& v) { seen.push_back(v.View); };
  Run(Click(kAuto) + "wait 200\nkey 'a'\nwait 50\nshot stopped\n", {.args = {"m.pln"}, .onShot = record});
  Run(Click(kAuto) + "wait 200\nkey '6'\nwait 50\nshot turned\n", {.args = {"m.pln"}, .onShot = record});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].AngleX, (seen[0].AngleX + 8) % 360);
  EXPECT_EQ(seen[1].AngleY, seen[0].AngleY);
  EXPECT_EQ(seen[1].AngleZ, seen[0].AngleZ);
}

}  // namespace
}  // namespace grani::testing
