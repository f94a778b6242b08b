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
