// The editor run headless: the start-up screen, the zoom buttons, vertex
// adding by two clicks or a drag, rotation keys waiting for the next redraw of
// the rotating view, and the memory shortages at start-up.
#include <gtest/gtest.h>

#include <string>

#include "modeler_fixture.h"

namespace grani {
namespace {

using testing::ProgramRun;

TEST(EditorStartUp, ScreenAfterStartUp) {
  ProgramRun<Modeler> run("wait 100");
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << outcome.message;
  Modeler& m = *run.program;

  struct Px {
    int x, y, colour;
    const char* what;
  } pixels[] = {
      {600, 100, 7, "desk"},
      {600, 21, 0, "groove under the menu bar, dark row"},
      {600, 22, 15, "groove under the menu bar, light row"},
      {100, 24, 0, "view 1 frame, top"},
      {49, 100, 0, "view 1 frame, left"},
      {251, 100, 15, "view 1 frame, right"},
      {100, 226, 15, "view 1 frame, bottom"},
      {251, 24, 15, "view 1 frame, top right corner"},
      {151, 60, 8, "view 1 vertical axis"},
      {150, 60, 8, "view 1 grid j = 0 beside it"},
      {152, 60, 7, "view 1 beside the axis"},
      {60, 60, 8, "view 1 grid at -90 pixels"},
      {70, 70, 7, "view 1 between grid lines"},
      {60, 248 + 100, 8, "view 2 grid"},
      {390 + 90, 70, 8, "view 3 grid"},
      {300, 247, 0, "rotating view frame, top"},
      {491, 300, 15, "rotating view frame, right"},
      {300, 300, 7, "rotating view, empty model"},
      {239, 235, 15, "zoom button 1, left bevel"},
      {253, 235, 0, "zoom button 1, right bevel"},
      {245, 242, 7, "zoom button 1, face"},
      {495 + 12 + 1, 235, 0, "zoom button 6, right bevel"},
  };
  for (const Px& p : pixels) EXPECT_EQ(run.Pixel(p.x, p.y), p.colour) << p.what;

  // Axis letters in dark grey at the ends where the coordinates grow: view 1's
  // "x" at (50, 125), its "z" at (150, 25).
  int letterPixels = 0;
  for (int y = 125; y < 133; ++y)
    for (int x = 50; x < 58; ++x) letterPixels += run.Pixel(x, y) == 8 && x != 60 && y != 125;
  EXPECT_GT(letterPixels, 3);

  // The status line: its label in red from x 10 on row 470.
  int labelPixels = 0;
  for (int y = 470; y < 478; ++y)
    for (int x = 10; x < 98; ++x) labelPixels += run.Pixel(x, y) == 4;
  EXPECT_GT(labelPixels, 40);

  EXPECT_EQ(m.buttons.ButtonCount(), 6);
  EXPECT_TRUE(run.dos.mouse.CursorVisible());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.views.views[i].dirty, 0) << i;
  EXPECT_EQ(m.screen.rotatedViewDirty, 0);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);
  EXPECT_EQ(m.rotation.angleY, -30);
  EXPECT_EQ(m.rotation.angleZ, -70);
  EXPECT_EQ(m.rotation.angleX, 30);
}

// Marks a pixel inside each picture; a redraw of that picture wipes its mark.
void MarkPictures(Modeler&, Dos& dos) {
  for (auto [x, y] : {std::pair{70, 70}, {70, 270}, {310, 70}, {310, 270}}) dos.graph.PutPixel(x, y, 13);
}

TEST(EditorZoom, PlusRedrawsOnlyItsView) {
  ProgramRun<Modeler> run("wait 50\nshot mark\nkey '6'\nclick 245 235\nwait 50", {.actions = {{"mark", MarkPictures}}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  Modeler& m = *run.program;
  EXPECT_EQ(m.views.views[1].scale, 31);
  EXPECT_EQ(m.views.views[2].scale, 30);
  EXPECT_EQ(run.Pixel(70, 70), 7);    // view 1 redrawn
  EXPECT_EQ(run.Pixel(150 - 31, 70), 8);  // on its new grid
  EXPECT_EQ(run.Pixel(70, 270), 13);  // views 2, 3 and the rotating view untouched
  EXPECT_EQ(run.Pixel(310, 70), 13);
  EXPECT_EQ(run.Pixel(310, 270), 13);
  EXPECT_EQ(run.dos.keyboard.Waiting(), 1);  // the key still waits
  EXPECT_EQ(m.rotation.angleY, -30);
  EXPECT_TRUE(run.dos.mouse.CursorVisible());
}

TEST(EditorZoom, MinusNeverGoesBelowOne) {
  // Two presses on view 3's "-" from scale 2: 1, then 1 again.
  ProgramRun<Modeler> run("wait 50\nshot small\nclick 500 235\nclick 500 235\nwait 50",
                          {.actions = {{"small", [](Modeler& m, Dos&) { m.views.views[3].scale = 2; }}}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(run.program->views.views[3].scale, 1);
  EXPECT_EQ(run.Pixel(390 - 100, 70), 8);  // grid lines 1 pixel apart up to the edge
}

TEST(EditorVertexAdding, TwoClicksWithGuideLines) {
  struct Case {
    int firstX, firstY, secondX, secondY;
    int guideX;      // view 2's vertical guide line
    int guideY;      // view 3's horizontal guide line
    int16_t x, y, z;
    int underGuide;  // what the redraw leaves where the guides were
    int dot2Y, dot3X;  // the new vertex in views 2 and 3
  } cases[] = {
      // 30 pixels right of and above view 1's centre at scale 30: x = -80,
      // z = 80; the guides fall on grid lines. 30 below view 2's centre: y = 80.
      {180, 95, 200, 378, 180, 95, -80, 80, 80, 8, 378, 420},
      // 20 pixels: x = -53, z = 53 (53.33); then 12 below view 2's centre: y = 32.
      {170, 105, 200, 360, 170, 105, -53, 32, 53, 7, 360, 402},
  };
  for (const Case& c : cases) {
    int countBetweenClicks = -1;
    ProgramRun<Modeler> run(
        "wait 50\nclick " + std::to_string(c.firstX) + " " + std::to_string(c.firstY) +
            "\nwait 50\nshot guides\nclick " + std::to_string(c.secondX) + " " + std::to_string(c.secondY) +
            "\nwait 50",
        {.actions = {{"guides", [&](Modeler& m, Dos&) { countBetweenClicks = m.store.vertexCount; }}}});
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
    Modeler& m = *run.program;
    const ShotImage* guides = run.backend.FindShot("guides");
    ASSERT_NE(guides, nullptr);
    EXPECT_EQ(guides->At(c.firstX, c.firstY), 1) << "the blue dot of the first click";
    for (int y : {249, 300, 447}) EXPECT_EQ(guides->At(c.guideX, y), 1) << "view 2 guide at y " << y;
    for (int x : {291, 400, 489}) EXPECT_EQ(guides->At(x, c.guideY), 1) << "view 3 guide at x " << x;
    EXPECT_EQ(guides->At(c.firstX + 1, 200), 7) << "no guide in view 1 itself";
    EXPECT_EQ(countBetweenClicks, 0) << "waiting for the second click";

    ASSERT_EQ(m.store.vertexCount, 1);
    const Vertex& v = m.store.vertices[1];
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.z, c.z);
    EXPECT_EQ(m.screen.lastEdit, EditorScreen::kVertexAdded);
    // Redrawn: the guides are gone, the vertex shows in all three views.
    EXPECT_EQ(run.Pixel(c.guideX, 300), c.underGuide);
    EXPECT_EQ(run.Pixel(400, c.guideY), c.underGuide);
    EXPECT_EQ(run.Pixel(c.firstX, c.firstY), 15);
    EXPECT_EQ(run.Pixel(c.guideX, c.dot2Y), 15);
    EXPECT_EQ(run.Pixel(c.dot3X, c.guideY), 15);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.views.views[i].dirty, 0) << i;
    EXPECT_TRUE(run.dos.mouse.CursorVisible());
  }
}

TEST(EditorVertexAdding, DragIntoAnotherViewPlacesAtOnce) {
  ProgramRun<Modeler> run("wait 50\nmove 170 105\npress\nmove 300 100\nwait 30\nmove 350 150\nrelease\nwait 50");
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  Modeler& m = *run.program;
  ASSERT_EQ(m.store.vertexCount, 1);
  EXPECT_EQ(m.store.vertices[1].x, -53);
  EXPECT_EQ(m.store.vertices[1].y, -240);  // 90 pixels left of view 3's centre
  EXPECT_EQ(m.store.vertices[1].z, 53);
}

TEST(EditorVertexAdding, FullTableRefusesTheFirstClick) {
  ProgramRun<Modeler> run("wait 50\nmove 170 105\npress\nwait 30\nshot held\nrelease\nclick 200 360\nwait 50");
  Modeler& m = *run.program;
  m.store.vertexCount = kMaxVertices;
  m.store.vertices[kMaxVertices].init(1, 2, 3);
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(m.store.vertexCount, kMaxVertices);
  EXPECT_EQ(m.store.vertices[kMaxVertices].x, 1);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);
  const ShotImage* held = run.backend.FindShot("held");
  EXPECT_EQ(held->At(170, 300), 7);  // no guide lines
  // The refusal stands on the status line while the button is held.
  int messagePixels = 0;
  for (int y = 470; y < 478; ++y)
    for (int x = 98; x < 98 + 8 * 17; ++x) messagePixels += held->At(x, y) == 4;
  EXPECT_GT(messagePixels, 60);
}

// Keys typed on the editor screen wait; the next redraw of the rotating view
// applies the first and discards the rest.
TEST(EditorRotationKeys, FirstWaitingKeyAppliedAtNextRedraw) {
  struct Case {
    const char* keys;
    int waiting;  // keys in the buffer before the redraw
    int32_t y, z, x;
  } cases[] = {
      {"type 648", 3, -22, -70, 30},
      {"key Home\nkey '6'", 2, 0, 0, 0},  // extended Home: second code 71, "G"
      {"type g6", 2, -30, -70, 30},
      {"type 1", 1, -30, -62, 30},
  };
  for (const Case& c : cases) {
    int waitingBefore = -1;
    int32_t angleBefore = 0;
    ProgramRun<Modeler> run(std::string("wait 50\n") + c.keys + "\nwait 50\nshot rebuild\nshot rebuild2\nwait 50");
    run.actions = {{"rebuild",
                    [&](Modeler& m, Dos& dos) {
                      waitingBefore = dos.keyboard.Waiting();
                      angleBefore = m.rotation.angleY;
                      m.screen.reloadRequested = 1;
                    }},
                   {"rebuild2", [](Modeler& m, Dos&) { m.screen.reloadRequested = 1; }}};
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
    Modeler& m = *run.program;
    EXPECT_EQ(waitingBefore, c.waiting) << c.keys;
    EXPECT_EQ(angleBefore, -30) << c.keys;
    EXPECT_EQ(m.rotation.angleY, c.y) << c.keys;
    EXPECT_EQ(m.rotation.angleZ, c.z) << c.keys;
    EXPECT_EQ(m.rotation.angleX, c.x) << c.keys;
    EXPECT_EQ(run.dos.keyboard.Waiting(), 0) << c.keys;
    EXPECT_EQ(m.screen.reloadRequested, 0);
    EXPECT_EQ(m.buttons.ButtonCount(), 6);  // rebuilt twice, still six buttons
  }
}

// Face capture entered and left again redraws the rotating view, which then
// takes the first of the keys typed meanwhile.
TEST(EditorRotationKeys, AppliedWhenFaceCaptureEnds) {
  ProgramRun<Modeler> run(
      "wait 50\ntype 64\nwait 50\nshot before\nclick 300 300 right\nwait 50\nclick 300 300 right\nwait 50",
      {.actions = {{"before", [](Modeler& m, Dos&) { EXPECT_EQ(m.rotation.angleY, -30); }}}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(run.program->rotation.angleY, -22);
  EXPECT_EQ(run.dos.keyboard.Waiting(), 0);
  EXPECT_EQ(run.program->store.faceCount, 0);
}

// Closing the window ends the editor as Exit does: everything obtained at
// start-up given back, graphics closed, exit code 1.
TEST(EditorShutdown, ClosingTheWindowEndsAsExit) {
  ProgramRun<Modeler> run(
      "wait 50\nshot close\nwait 50",
      {.actions = {{"close", [](Modeler&, Dos& dos) { dos.Deliver(InputEvent{.kind = InputEvent::Kind::Close}); }}}});
  const RunOutcome outcome = run.Run();
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_FALSE(run.dos.graph.GraphicsOn());
  EXPECT_FALSE(run.program->store.arraysObtained());
  EXPECT_EQ(run.dos.heap.MaxAvail(), Heap::kDefaultBytes);
}

TEST(EditorStartUp, MemoryShortage) {
  constexpr uint64_t kTables = 2 * 1442, kArrays = 1000 + 4000 + 2000;
  struct Case {
    uint64_t heap;
    const char* output;
    int exitCode;
  } cases[] = {
      {0, "no free memory for (co)sine table\n", 1},
      {kTables - 1, "no free memory for (co)sine table\n", 1},
      {kTables, "sorry, not enough memory for some arrays ...\n", 0},
      {kTables + 1000 + 4000, "sorry, not enough memory for some arrays ...\n", 0},
      {kTables + kArrays - 1, "sorry, not enough memory for some arrays ...\n", 0},
  };
  for (const Case& c : cases) {
    ProgramRun<Modeler> run("wait 50", {.heapBytes = c.heap});
    const RunOutcome outcome = run.Run();
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited) << c.heap;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.heap;
    EXPECT_EQ(run.out.str(), c.output) << c.heap;
    EXPECT_FALSE(run.dos.graph.GraphicsOn()) << c.heap;  // before graphics start
  }
  ProgramRun<Modeler> enough("wait 50", {.heapBytes = kTables + kArrays + 100000});
  EXPECT_EQ(enough.Run().kind, RunOutcome::Kind::Running);
  EXPECT_EQ(enough.out.str(), "");
}

}  // namespace
}  // namespace grani
