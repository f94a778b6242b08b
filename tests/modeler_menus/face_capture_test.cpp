// Face capture: the direction angles, then captures run headless through the
// editor's main loop (right click in, left clicks on vertices, right click
// out): the outline order of the walk, the plane choice, picks that cannot be
// told apart, the reach of a pick, the end after five picks, a full table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menus_fixture.h"
#include "modeler/core/face_capture.h"
#include "modeler/core/projection_views.h"
#include "platform/cp866.h"

namespace grani {
namespace {

using testing::ProgramRun;
using testing::StatusReference;
using testing::WithText;

TEST(DirectionAngle, WholeDegreesOfAVector) {
  struct Case {
    int16_t a, b, degrees;
  } cases[] = {
      {0, 5, 90},  {0, -5, 270}, {-5, 0, 180}, {5, -5, 315},
      {1000, -1, 360},  // a tiny negative b rounds up to a full turn
      {0, 0, 361},      // no direction
      {5, 0, 0},   {10, 10, 45}, {-10, 10, 135}, {-10, -10, 225}, {1, 2, 63}, {-32768, 32767, 135},
  };
  for (const Case& c : cases) EXPECT_EQ(directionAngle(c.a, c.b), c.degrees) << "(" << c.a << ", " << c.b << ")";
}

// Where a vertex shows in a projection view at the start-up scale of 30.
struct Spot {
  int x, y;
};
Spot InView(int view, int x, int y, int z) {
  switch (view) {
    case 1: return {50 + ProjectionViews::toViewPixel(x, -1, 30), 25 + ProjectionViews::toViewPixel(z, -1, 30)};
    case 2: return {50 + ProjectionViews::toViewPixel(x, -1, 30), 248 + ProjectionViews::toViewPixel(y, 1, 30)};
    default: return {290 + ProjectionViews::toViewPixel(y, 1, 30), 25 + ProjectionViews::toViewPixel(z, -1, 30)};
  }
}

std::string Click(Spot s) { return "click " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n"; }

// Right clicks away from the views and the buttons start and end a capture.
const std::string kRightClick = "click 600 400 right\n";

std::vector<int16_t> Slots(const Face& f) {
  std::vector<int16_t> slots;
  for (int k = 1; k <= f.count; ++k) slots.push_back(f.index[k]);
  return slots;
}

TEST(FaceCapture, FourVerticesMakeAClosedOutlineInTheXYPlane) {
  const Spot v1 = InView(2, 0, 0, 0), v2 = InView(2, 10, 0, 0), v3 = InView(2, 10, 10, 0), v4 = InView(2, 0, 10, 0);
  bool sawSecondPick = false;
  ProgramRun<Modeler> run(kRightClick + Click(v1) + Click(v2) + "shot two\n" + Click(v3) + Click(v4) + kRightClick +
                          "wait 100");
  run.actions = {{"two", [&](Modeler& m, Dos&) {
                    sawSecondPick = true;
                    EXPECT_EQ(m.capture.pickCount, 2);
                    // The status line carries the progress while capture runs.
                    const Picture expected = StatusReference(m.dos.graph.PageCopy(0), "got it ...2"_cp);
                    EXPECT_EQ(FirstDifference(expected, m.dos.graph.PageCopy(0), 0, 470, 639, 479).Text(), "");
                  }}};
  run.program->store.addVertex(0, 0, 0);
  run.program->store.addVertex(10, 0, 0);
  run.program->store.addVertex(10, 10, 0);
  run.program->store.addVertex(0, 10, 0);
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << outcome.message;
  EXPECT_TRUE(sawSecondPick);

  Modeler& m = *run.program;
  ASSERT_EQ(m.store.faceCount, 1);
  const Face& f = m.store.faces[1];
  // From the highest pick round to it again: (10,10), (0,10), (0,0), (10,0), (10,10).
  EXPECT_EQ(Slots(f), (std::vector<int16_t>{3, 4, 1, 2, 3}));
  EXPECT_EQ(f.colour, 7);
  EXPECT_EQ(m.store.cullMarks[1], -1);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kFaceAdded);
  // All four views were redrawn at the end.
  EXPECT_EQ(m.screen.rotatedViewDirty, 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.views.views[i].dirty, 0);
  // The new face's outline shows in view 2: the edge from (10,10) to (0,10).
  EXPECT_EQ(run.Pixel((v3.x + v4.x) / 2, v3.y), 1);
}

TEST(FaceCapture, PicksCoincidingInXYAreTakenInTheXZPlane) {
  ProgramRun<Modeler> run(kRightClick + Click(InView(1, 0, 0, 0)) + Click(InView(1, 0, 0, 80)) +
                          Click(InView(1, 80, 0, 0)) + kRightClick + "wait 100");
  run.program->store.addVertex(0, 0, 0);
  run.program->store.addVertex(0, 0, 80);
  run.program->store.addVertex(80, 0, 0);
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);

  Modeler& m = *run.program;
  EXPECT_TRUE(m.capture.picksCoincide(kAxisX, kAxisY));
  EXPECT_FALSE(m.capture.picksCoincide(kAxisX, kAxisZ));
  // Plane points are (x, z).
  EXPECT_EQ(m.capture.planePoint[2], (PlanePoint{0, 80}));
  EXPECT_EQ(m.capture.planePoint[3], (PlanePoint{80, 0}));
  ASSERT_EQ(m.store.faceCount, 1);
  EXPECT_EQ(Slots(m.store.faces[1]), (std::vector<int16_t>{2, 1, 3, 2}));
}

TEST(FaceCapture, PicksTooCloseInEveryPlaneMakeNoFace) {
  // (0,0,0) and (2,2,2) show on one spot: the second click there takes the
  // vertex behind the first.
  const Spot origin = InView(1, 0, 0, 0);
  ProgramRun<Modeler> run(kRightClick + Click(origin) + Click(origin) + Click(InView(1, 80, 0, 0)) + "shot picked\n" +
                          kRightClick + "wait 100");
  run.program->store.addVertex(0, 0, 0);
  run.program->store.addVertex(2, 2, 2);
  run.program->store.addVertex(80, 0, 0);
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << outcome.message;

  Modeler& m = *run.program;
  EXPECT_EQ(m.capture.pickCount, 3);
  EXPECT_EQ(m.capture.pickedIndex[2], 2);
  EXPECT_EQ(m.store.faceCount, 0);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);

  // The complaint stands at the top-left corner, over the menu bar, in the
  // drawing colour of the moment; the redraw does not erase it.
  const auto text = "я так работать не могу !"_cp;
  const Picture before(*run.backend.FindShot("picked"));
  const Picture after = run.dos.graph.PageCopy(0);
  int colour = -1;
  for (int y = 0; y < 8 && colour < 0; ++y)
    for (int x = 0; x < 8 * int(text.size()) && colour < 0; ++x)
      if (after.At(x, y) != before.At(x, y)) colour = after.At(x, y);
  ASSERT_GE(colour, 0) << "no text at the top-left corner";
  EXPECT_EQ(FirstDifference(WithText(before, 0, 0, colour, text), after, 0, 0, 639, 22).Text(), "");
}

TEST(FaceCapture, APickReachesFiveUnitsOnBothAxesButNotSix) {
  // The click lands 2 pixels left of and below view 2's centre: x = 5, y = 5
  // in model units at scale 30.
  const Spot click{148, 350};
  struct Case {
    int16_t x, y;
    bool picked;
  } cases[] = {
      {0, 0, true}, {10, 10, true}, {0, 10, true}, {10, 0, true},  // 5 away on each axis
      {-1, 0, false}, {11, 0, false}, {0, -1, false}, {0, 11, false}, {-1, 11, false},  // 6 away on one axis
  };
  for (const Case& c : cases) {
    ProgramRun<Modeler> run(kRightClick + Click(click) + kRightClick + "wait 50");
    run.program->store.addVertex(c.x, c.y, 0);
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
    EXPECT_EQ(run.program->capture.pickCount, c.picked ? 1 : 0) << "vertex (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(run.program->store.faceCount, 0);
  }
}

TEST(FaceCapture, FivePicksEndTheCaptureWithoutARightClick) {
  const int points[5][2] = {{0, 0}, {40, 0}, {50, 30}, {20, 50}, {-10, 30}};
  std::string script = kRightClick;
  for (const auto& p : points) script += Click(InView(2, p[0], p[1], 0));
  script += "wait 100";
  ProgramRun<Modeler> run(script);
  for (const auto& p : points) run.program->store.addVertex(int16_t(p[0]), int16_t(p[1]), 0);
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);

  Modeler& m = *run.program;
  ASSERT_EQ(m.store.faceCount, 1);
  const std::vector<int16_t> slots = Slots(m.store.faces[1]);
  ASSERT_EQ(slots.size(), 6u);
  EXPECT_EQ(slots.front(), slots.back());
  EXPECT_EQ(std::set<int16_t>(slots.begin(), slots.end()), (std::set<int16_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(slots.front(), 4);  // the highest pick, (20, 50), starts the outline
}

TEST(FaceCapture, RightClickInAndOutMakesNothingAndRedrawsAllViews) {
  // A red mark in each of the four views while capture runs: the redraw at
  // its end must paint over every one.
  const Spot marks[] = {{65, 40}, {65, 263}, {305, 40}, {305, 263}};
  bool sawCapture = false;
  ProgramRun<Modeler> run(kRightClick + "shot in\n" + kRightClick + "wait 50");
  run.actions = {{"in", [&](Modeler& m, Dos&) {
                    sawCapture = true;
                    m.screen.lastEdit = EditorScreen::kVertexAdded;
                    for (Spot s : marks) m.dos.graph.PutPixel(s.x, s.y, 12);
                  }}};
  run.program->store.addVertex(0, 0, 0);
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_TRUE(sawCapture);
  Modeler& m = *run.program;
  EXPECT_EQ(m.store.faceCount, 0);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kVertexAdded);
  for (Spot s : marks) EXPECT_EQ(run.Pixel(s.x, s.y), 7) << s.x << ", " << s.y;
}

// Capture on its own, outside the main loop, so that what it leaves on the
// status line is not stepped over by the hint.
TEST(FaceCapture, AFullFaceTableTakesNoFaceAndSaysSo) {
  const Spot v1 = InView(2, 0, 0, 0), v2 = InView(2, 40, 0, 0), v3 = InView(2, 0, 40, 0);
  ProgramRun<Modeler> run(Click(v1) + Click(v2) + Click(v3) + kRightClick);
  Modeler& m = *run.program;
  run.program->store.addVertex(0, 0, 0);
  run.program->store.addVertex(40, 0, 0);
  run.program->store.addVertex(0, 40, 0);
  m.store.faceCount = kMaxFaces;
  const RunOutcome outcome = run.RunPiece([&](Modeler&) {
    m.store.startUp();
    run.dos.graph.InitGraph();
    m.views.initViews();
    m.status.showStatus("");
    m.capture.captureFace();
  });
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  EXPECT_EQ(m.capture.pickCount, 3);
  EXPECT_EQ(m.store.faceCount, kMaxFaces);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);

  Picture expected = run.dos.graph.PageCopy(0);
  for (int y = 470; y <= 479; ++y)
    for (int x = 0; x < 640; ++x) expected.pixels[size_t(y) * 640 + size_t(x)] = 0;
  expected = WithText(expected, 10, 470, 4, "послание : too many faces"_cp);
  // The status line was drawn on the black page of a fresh graphics mode.
  for (int y = 470; y <= 479; ++y)
    for (int x = 97; x < 640; ++x)
      if (expected.At(x, y) == 0) expected.pixels[size_t(y) * 640 + size_t(x)] = 7;
  EXPECT_EQ(FirstDifference(expected, run.dos.graph.PageCopy(0), 0, 470, 639, 479).Text(), "");
}

}  // namespace
}  // namespace grani
