// View mode run headless: the two-page mode and its first picture on the
// hidden page, the turn buttons, "назад" back to the editor's mode and
// angles, "авто" stopped by a key (which the rotating view then applies) or
// a mouse press, and the spin's random runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/support/model_text.h"
#include "tests/support/modeler_script.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

using namespace testing;

// A point on each of the eight buttons.
namespace view {
const std::string kYPlus = "click 10 10\nwait 30\n";
const std::string kAuto = "click 15 56\n";
const std::string kBack = "click 15 71\nwait 100\n";
}  // namespace view

// A square of colour 4 in the x-z plane round the origin, facing the eye
// when all angles are 0.
const std::string kSquare = "4 \r\n-40 0 -40 \r\n40 0 -40 \r\n40 0 40 \r\n-40 0 40 \r\n1 \r\n4 5 1 2 3 4 1 \r\n\r\n-1 ";

std::string OpenSquare(const TempFolder& folder) {
  folder.Write("sq.pln", kSquare);
  return "wait 50\n" + menu::Open() + Name("sq.pln") + "wait 50\n";
}

TEST(ViewMode, FirstPictureOnTheHiddenPageTurnsAndGoesBack) {
  TempFolder folder;
  const std::string script = OpenSquare(folder) + menu::ViewMode() + "wait 50\nshot first\n" +
                             view::kYPlus + view::kYPlus + view::kYPlus + view::kYPlus + "shot turned\n" + view::kBack +
                             "shot back\n" + menu::ViewMode() + "wait 50\nshot second\n" + view::kBack;
  std::map<std::string, bool> seen;
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  run.actions["first"] = [&](Modeler& m, Dos& dos) {
    seen["first"] = true;
    const Graph& g = dos.graph;
    EXPECT_EQ(g.GetGraphMode(), VGAMed);
    EXPECT_EQ(g.Height(), 350);
    EXPECT_EQ(g.GetVisualPage(), 1);
    EXPECT_EQ(m.viewMode.activePage, 1);
    EXPECT_EQ(dos.mouse.CursorPage(), 1);
    EXPECT_TRUE(dos.mouse.CursorVisible());
    EXPECT_EQ(m.rotation.angleY, 0);
    EXPECT_EQ(m.rotation.angleZ, 0);
    EXPECT_EQ(m.rotation.angleX, 0);
    EXPECT_EQ(m.buttons.ButtonCount(), 8);
    // The square at half size round (320, 140), on black, outlined in white.
    const Picture page = g.PageCopy(1);
    EXPECT_EQ(page.At(320, 140), 4);
    EXPECT_EQ(page.At(301, 121), 4);
    EXPECT_EQ(page.At(300, 120), 15);
    EXPECT_EQ(page.At(298, 140), 0);
    EXPECT_EQ(page.At(600, 300), 0);
    EXPECT_EQ(page.At(6, 6), 7);   // a button's face
    EXPECT_EQ(page.At(4, 4), 15);  // its raised edge
    // The other page holds only the buttons drawn before the first flip.
    const Picture other = g.PageCopy(0);
    EXPECT_EQ(other.At(320, 140), 0);
    EXPECT_EQ(other.At(6, 6), 7);
  };
  run.actions["turned"] = [&](Modeler& m, Dos& dos) {
    seen["turned"] = true;
    EXPECT_EQ(m.rotation.angleY, 32);
    EXPECT_EQ(m.viewMode.activePage, 1);  // four more pictures
    EXPECT_EQ(dos.graph.GetVisualPage(), 1);
    // Turned about y by 32 degrees the square's corner moved off (300, 120).
    EXPECT_NE(dos.graph.PageCopy(1).At(300, 120), 15);
  };
  run.actions["back"] = [&](Modeler& m, Dos& dos) {
    seen["back"] = true;
    EXPECT_EQ(dos.graph.GetGraphMode(), VGAHi);
    EXPECT_EQ(m.rotation.angleY, -30);
    EXPECT_EQ(m.rotation.angleZ, -70);
    EXPECT_EQ(m.rotation.angleX, 30);
    EXPECT_EQ(m.rotation.viewDistance, 600);
    EXPECT_EQ(m.rotation.focalDistance, 600);
    EXPECT_EQ(m.rotation.pictureCentreX, 100);
    EXPECT_EQ(m.buttons.ButtonCount(), 6);
    EXPECT_EQ(dos.mouse.CursorPage(), 0);
    EXPECT_TRUE(dos.mouse.CursorVisible());
    const Picture page = dos.graph.PageCopy(0);
    EXPECT_EQ(page.At(405, 4), 7);   // no title highlighted
    EXPECT_EQ(page.At(49, 100), 0);  // the views rebuilt
    EXPECT_EQ(page.At(239, 235), 15);  // and the zoom buttons
  };
  run.actions["second"] = [&](Modeler& m, Dos& dos) {
    seen["second"] = true;
    EXPECT_EQ(m.viewMode.activePage, 0);
    EXPECT_EQ(dos.graph.GetVisualPage(), 0);
    EXPECT_EQ(dos.graph.PageCopy(0).At(320, 140), 4);
  };
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(seen.size(), 4u);
  // The picture of the editor's rotating view after the second mode is the
  // one after the first.
  EXPECT_EQ(FirstDifference(run.Shot("back"), run.Page(), 289, 247, 491, 449).Text(), "");
}

// The turn a spin gave, in steps of 6 degrees: a sum of runs of 11 and 21.
bool IsSpin(int steps) {
  for (int runs21 = 0; 21 * runs21 <= steps; ++runs21)
    if ((steps - 21 * runs21) % 11 == 0 && steps > 0) return true;
  return false;
}

TEST(ViewMode, AutoStopsAfterItsRunOnAKeyThatTheEditorThenApplies) {
  TempFolder folder;
  const std::string script =
      OpenSquare(folder) + menu::ViewMode() + "wait 50\n" + view::kAuto + "key '6'\nwait 300\nshot spun\n" + view::kBack;
  int32_t angles[3] = {};
  int waiting = -1;
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  run.actions["spun"] = [&](Modeler& m, Dos& dos) {
    angles[0] = m.rotation.angleY;
    angles[1] = m.rotation.angleZ;
    angles[2] = m.rotation.angleX;
    waiting = dos.keyboard.Waiting();
  };
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(waiting, 1);  // the spin looked at the key and left it
  int steps = 0;
  for (int32_t a : angles) {
    EXPECT_EQ(a % 6, 0);
    steps += std::abs(a) / 6;
  }
  EXPECT_TRUE(IsSpin(steps)) << steps << " steps";
  // Back in the editor the rotating view took the key: "6" turns y by 8.
  EXPECT_EQ(run.program->rotation.angleY, -22);
  EXPECT_EQ(run.dos.keyboard.Waiting(), 0);
}

TEST(ViewMode, AutoStopsOnAMousePressThatTheButtonsThenSee) {
  TempFolder folder;
  const std::string script = OpenSquare(folder) + menu::ViewMode() + "wait 50\n" + view::kAuto +
                             "move 15 71\npress\nwait 300\nrelease\nwait 100\n";
  ProgramRun<Modeler> run(script, {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  // The press held on "назад" ended the spin, then the mode.
  EXPECT_EQ(run.dos.graph.GetGraphMode(), VGAHi);
  EXPECT_EQ(run.program->buttons.ButtonCount(), 6);
  EXPECT_EQ(run.program->rotation.angleY, -30);
}

TEST(ViewMode, SpinRunsAreUniformOverAxisDirectionAndLength) {
  TempFolder folder;
  // A key waits throughout (it comes after start-up, whose rotating view
  // would take it), so every spin stops after its first run.
  ProgramRun<Modeler> run("wait 50\nkey 'a'\nwait 100000\n", {.folder = folder.path()});
  std::map<std::string, int> counts;
  int odd = 0;
  constexpr int kSpins = 600;
  const RunOutcome outcome = run.RunPiece([&](Modeler& m) {
    m.startUp();
    while (!m.dos.keyboard.KeyPressed()) {
    }
    m.dos.graph.SetGraphMode(VGAMed);
    RotatingView& r = m.rotation;
    for (int i = 0; i < kSpins; ++i) {
      r.angleY = r.angleZ = r.angleX = 0;
      m.viewMode.autoSpin();
      const int32_t a[3] = {r.angleX, r.angleY, r.angleZ};
      int moved = 0;
      std::string key;
      for (int axis = 0; axis < 3; ++axis)
        if (a[axis] != 0) {
          ++moved;
          key = std::string("xyz").substr(size_t(axis), 1) + (a[axis] > 0 ? "+" : "-") + std::to_string(std::abs(a[axis]));
        }
      if (moved != 1) ++odd;
      ++counts[key];
    }
  });
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  EXPECT_EQ(odd, 0);
  // One axis, one direction, 11 or 21 steps of 6: twelve kinds, about 50 each.
  ASSERT_EQ(counts.size(), 12u);
  for (const char* axis : {"x", "y", "z"})
    for (const char* sign : {"+", "-"})
      for (const char* turn : {"66", "126"}) {
        const int n = counts[std::string(axis) + sign + turn];
        EXPECT_GE(n, 25) << axis << sign << turn;
        EXPECT_LE(n, 80) << axis << sign << turn;
      }
}

}  // namespace
}  // namespace grani
