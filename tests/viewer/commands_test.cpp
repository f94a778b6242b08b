// The viewer's commands driven directly on a started viewer: scaling with its
// axis states, turning, home, the vertex nudge, the selection keys, and the
// depth order of the rendering.
#include <gtest/gtest.h>

#include "tests/viewer/viewer_scenario.h"

namespace grani::testing {
namespace {

class ViewerCommands : public ViewerScenario {
 protected:
  // Starts the viewer on a model of the given vertices (and faces).
  void StartWith(const std::vector<std::array<int32_t, 3>>& vertices,
                 const std::vector<std::vector<int16_t>>& faces = {}) {
    WriteFile("m.pln", ModelText(vertices, faces, std::vector<int8_t>(faces.size(), -1)));
    StartOnly({"m.pln"});
    ASSERT_EQ(viewer->VertexCount, int16_t(vertices.size()));
  }
  Viewer& v() { return *viewer; }
};

// x = 100, 10 and 0 under presses of "X*" and "%"; each row starts afresh.
TEST_F(ViewerCommands, ScaleSequences) {
  enum Press { Up, Down };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    std::vector<int16_t> x100, x10;  // after each press
  } const cases[] = {
      {"X* four times", {Up, Up, Up, Up}, {104, 108, 112, 117}, {11, 11, 12, 12}},
      {"% four times", {Down, Down, Down, Down}, {96, 92, 88, 85}, {9, 9, 9, 9}},
      {"X* twice, then %", {Up, Up, Down}, {104, 108, 105}, {11, 11, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith({{100, 7, -7}, {10, 7, -7}, {0, 7, -7}});
    for (size_t i = 0; i < c.presses.size(); ++i) {
      if (c.presses[i] == Up)
        v().ScaleUp(&ViewPoint::x, v().ScaleX);
      else
        v().ScaleDown(&ViewPoint::x, v().ScaleX);
      EXPECT_EQ(v().Vertices[1].x, c.x100[i]) << "press " << i + 1;
      EXPECT_EQ(v().Vertices[2].x, c.x10[i]) << "press " << i + 1;
      EXPECT_EQ(v().Vertices[3].x, 0) << "0 stays 0";
      // Only the named coordinate changes.
      EXPECT_EQ(v().Vertices[1].y, 7);
      EXPECT_EQ(v().Vertices[1].z, -7);
    }
    EXPECT_EQ(v().ScaleY, 1.0);
    EXPECT_EQ(v().ScaleZ, 1.0);
  }
}

TEST_F(ViewerCommands, ScaleStatesCountPressesAndEachPressRedraws) {
  StartWith({{100, 100, 100}});
  const uint8_t page = v().ActivePage;
  v().ScaleUp(&ViewPoint::y, v().ScaleY);
  v().ScaleUp(&ViewPoint::y, v().ScaleY);
  EXPECT_EQ(v().ScaleY, 3.0);
  EXPECT_EQ(v().ActivePage, page);  // two redraws: back on the same page
  v().ScaleDown(&ViewPoint::z, v().ScaleZ);
  v().ScaleDown(&ViewPoint::z, v().ScaleZ);
  EXPECT_DOUBLE_EQ(v().ScaleZ, 1.0 / 3.0);
  EXPECT_EQ(v().Vertices[1].y, 108);
  EXPECT_EQ(v().Vertices[1].z, 92);
  EXPECT_EQ(v().Vertices[1].x, 100);
  // "home" resets the angles and nothing of the scaling.
  v().TurnX(8);
  v().Home();
  EXPECT_EQ(v().ScaleY, 3.0);
  EXPECT_EQ(v().Vertices[1].y, 108);
  EXPECT_EQ(v().View.AngleX, 0);
}

TEST_F(ViewerCommands, TurnsStayWithinOneTurnKeepingTheirSign) {
  StartWith({{1, 1, 1}});
  v().TurnX(-8);
  EXPECT_EQ(v().View.AngleX, -8);
  v().TurnX(8);
  for (int i = 0; i < 45; ++i) v().TurnX(8);
  EXPECT_EQ(v().View.AngleX, 0);  // 360 rem 360
  for (int i = 0; i < 46; ++i) v().TurnZ(-8);
  EXPECT_EQ(v().View.AngleZ, -8);  // -368 rem 360
  v().TurnY(8);
  v().Home();
  EXPECT_EQ(v().View.AngleX, 0);
  EXPECT_EQ(v().View.AngleY, 0);
  EXPECT_EQ(v().View.AngleZ, 0);
  const bool wire = v().WireMode;
  v().ToggleWire();
  v().ToggleWire();
  EXPECT_EQ(v().WireMode, wire);
}

// An arrow press moves the selected vertex so that it is drawn 3 pixels
// further that way, at its old depth.
TEST_F(ViewerCommands, NudgeMovesTheDrawnVertexThreePixels) {
  struct Case {
    const char* name;
    uint8_t code;
    int dsx, dsy;
  } const cases[] = {
      {"Right", 77, 3, 0}, {"Left", 75, -3, 0}, {"Up", 72, 0, -3}, {"Down", 80, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Depth 100 (scale 1) and depth 0 (scale 2/3).
    StartWith({{30, 100, 40}, {30, 0, 40}});
    for (int16_t i = 1; i <= 2; ++i) {
      v().SelectedVertex = i;
      const ViewPoint before = v().Vertices[i];
      const uint8_t page = v().ActivePage;
      v().NudgeVertex(c.code);
      const ViewPoint& after = v().Vertices[i];
      EXPECT_NE(v().ActivePage, page) << "an arrow redraws";
      EXPECT_EQ(after.sx, before.sx + c.dsx);
      EXPECT_EQ(after.sy, before.sy + c.dsy);
      EXPECT_EQ(after.y, before.y) << "the depth stays";
    }
    // At scale 1 the model coordinates move by the same 3 units: positive x
    // is drawn to the left, positive z upwards.
    EXPECT_EQ(v().Vertices[1].x, 30 - c.dsx);
    EXPECT_EQ(v().Vertices[1].z, 40 - c.dsy);
  }
}

TEST_F(ViewerCommands, NudgeAtTurnedAnglesUndoesTheTurns) {
  StartWith({{50, -20, 70}});
  v().View.AngleX = 40;
  v().View.AngleY = -64;
  v().View.AngleZ = 16;
  v().Redraw();
  v().SelectedVertex = 1;
  const ViewPoint before = v().Vertices[1];
  v().NudgeVertex(77);
  const ViewPoint& after = v().Vertices[1];
  EXPECT_NEAR(after.sx, before.sx + 3, 1);
  EXPECT_NEAR(after.sy, before.sy, 1);
  EXPECT_NEAR(after.ry, before.ry, 1);
}

TEST_F(ViewerCommands, AnOtherKeyReDerivesTheVertexWithoutARedraw) {
  StartWith({{30, 100, 40}, {31, 0, 41}});
  for (int16_t i = 1; i <= 2; ++i) {
    v().SelectedVertex = i;
    const ViewPoint before = v().Vertices[i];
    const uint8_t page = v().ActivePage;
    v().NudgeVertex('a');
    EXPECT_EQ(v().ActivePage, page);
    // From its own screen position: within a unit of rounding.
    EXPECT_NEAR(v().Vertices[i].x, before.x, 1);
    EXPECT_NEAR(v().Vertices[i].z, before.z, 1);
  }
  // Vertex 2 at scale 2/3: 31 is drawn at 21 (20.67) and comes back as 32 (31.5).
  EXPECT_EQ(v().Vertices[2].x, 32);
}

// Tab and Shift+Tab from no selection, from 1 and from the last vertex; an
// empty model selects nothing.
TEST(ViewerSelection, TabAndShiftTab) {
  struct Case {
    int16_t selected, count, next, previous;
  } const cases[] = {
      {0, 5, 1, 4}, {1, 5, 2, 5}, {5, 5, 1, 4}, {3, 5, 4, 2},
      {0, 1, 1, 0}, {1, 1, 1, 1},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.selected << " of " << c.count);
    EXPECT_EQ(NextSelection(c.selected, c.count), c.next);
    EXPECT_EQ(PreviousSelection(c.selected, c.count), c.previous);
  }
}

// The depth key of a face is the mean depth of its first and third index.
TEST_F(ViewerCommands, DepthKeysAndThePaintersOrder) {
  StartWith({{0, 10, 0}, {0, 900, 0}, {0, 30, 0}, {0, -50, 0}, {0, 50, 0}},
            {{1, 1, 2, 3, 1},     // (10 + 30) / 2
             {2, 4, 5, 5, 4},     // (-50 + 50) / 2
             {3, 2, 3, 1}});      // (900 + 10) / 2
  v().Render();
  EXPECT_EQ(v().FaceDepth[1], 20.0);
  EXPECT_EQ(v().FaceDepth[2], 0.0);
  EXPECT_EQ(v().FaceDepth[3], 455.0);
  EXPECT_EQ(v().DrawOrder[1], 2);
  EXPECT_EQ(v().DrawOrder[2], 1);
  EXPECT_EQ(v().DrawOrder[3], 3);
}

// Two faces of equal depth are never exchanged with each other: which comes
// first depends on the order the previous frame left.
TEST_F(ViewerCommands, EqualDepthsKeepThePreviousOrder) {
  StartWith({{0, 50, 0}, {0, 10, 0}}, {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 2, 2, 2}});
  struct Case {
    std::array<int16_t, 3> before, after;
  } const cases[] = {
      {{1, 2, 3}, {3, 1, 2}},
      {{2, 1, 3}, {3, 2, 1}},
      {{3, 2, 1}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) v().DrawOrder[i + 1] = c.before[size_t(i)];
    v().Render();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v().DrawOrder[i + 1], c.after[size_t(i)]) << "slot " << i + 1;
  }
}

// Faces of fewer than three indices take their key from the indices they
// have, and are drawn without reaching past them.
TEST_F(ViewerCommands, ShortFacesUseOnlyTheirOwnIndices) {
  StartWith({{10, 20, 0}, {-10, 60, 0}}, {{4, 1, 2}, {5, 2}, {6}});
  v().WireMode = false;
  v().Redraw();
  EXPECT_EQ(v().FaceDepth[1], 40.0);
  EXPECT_EQ(v().FaceDepth[2], 60.0);
  EXPECT_EQ(v().FaceDepth[3], 0.0);
}

TEST_F(ViewerCommands, WireModeFillsNothingAndFilledModeFillsInTheFaceColour) {
  // A square at depth 100 (drawn at its own size) around the centre.
  StartWith({{40, 100, 40}, {-40, 100, 40}, {-40, 100, -40}, {40, 100, -40}}, {{12, 1, 2, 3, 4, 1}});
  const Graph& g = dos->graph;
  auto inside = ColoursIn(g, v().ActivePage, 290, 110, 350, 170);
  EXPECT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside.count(0), 1u);
  auto edge = ColoursIn(g, v().ActivePage, 280, 100, 360, 100);  // the top side
  EXPECT_EQ(edge[7], 81);

  v().ToggleWire();
  inside = ColoursIn(g, v().ActivePage, 290, 110, 350, 170);
  EXPECT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside.count(12), 1u);
  edge = ColoursIn(g, v().ActivePage, 280, 100, 360, 100);
  EXPECT_EQ(edge[15], 81);
}

}  // namespace
}  // namespace grani::testing
