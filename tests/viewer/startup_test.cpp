// Scenario tests of the viewer's start-up, panel, main loop and shutdown,
// run headless against playback scripts.
#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "tests/viewer/viewer_scenario.h"

namespace grani::testing {
namespace {

using ViewerStartUp = ViewerScenario;

// A picture area clear of the panel.
constexpr int kPictureLeft = 90;

// Two vertices and a face, so that the last drawing colour is the outline's.
std::string SmallModel() {
  return ModelText({{0, 100, 0}, {-100, 100, 50}, {-2, 100, 0}, {-10, 100, 0}}, {{3, 1, 2, 1}}, {-1});
}

TEST_F(ViewerStartUp, WithoutAParameterLoadsSpiralAndDrawsOutlinesOnPageOne) {
  WriteFile("spiral.pln", SpiralText());
  const RunOutcome outcome = Run("wait 50\n");
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
  EXPECT_EQ(viewer->VertexCount, 800);
  EXPECT_EQ(viewer->FaceCount, 792);

  const Graph& g = dos->graph;
  EXPECT_EQ(g.GetMaxX(), 639);
  EXPECT_EQ(g.GetMaxY(), 349);
  EXPECT_EQ(viewer->ActivePage, 1);
  EXPECT_EQ(g.GetVisualPage(), 1);
  EXPECT_EQ(dos->mouse.CursorPage(), 1);
  EXPECT_TRUE(dos->mouse.CursorVisible());

  // The first picture is in outline mode: grey outlines and nothing filled.
  const auto colours = ColoursIn(g, 1, kPictureLeft, 0, 639, 349);
  EXPECT_EQ(colours.size(), 2u);
  EXPECT_GT(colours.at(7), 1000);
  EXPECT_GT(colours.at(0), 100000);

  // Page 0 keeps the start-up texts, drawn at (0, 0) one after the other.
  Graph expected;
  expected.InitGraph();
  expected.SetGraphMode(VGAMed);
  expected.OutText("☺ reading..."_cp);
  expected.OutText("☺ creating..."_cp);
  EXPECT_EQ(PageCopy(g, 0), PageCopy(expected, 0));
}

TEST_F(ViewerStartUp, TheParameterNamesTheModelAndTheMissingFileGivesAnEmptyOne) {
  WriteFile("small.pln", SmallModel());
  Run("wait 50\n", {.args = {"small.pln"}});
  EXPECT_EQ(viewer->VertexCount, 4);
  EXPECT_EQ(viewer->FaceCount, 1);

  Run("wait 50\n", {.args = {"missing.pln"}});
  EXPECT_EQ(viewer->VertexCount, 0);
  EXPECT_EQ(viewer->FaceCount, 0);
  // No message: only the panel is drawn.
  EXPECT_EQ(ColoursIn(dos->graph, 1, kPictureLeft, 0, 639, 349).size(), 1u);
}

TEST_F(ViewerStartUp, ThePanelHasItsNineteenButtonsInSlotOrder) {
  Run("wait 10\n");
  struct Expect {
    int16_t x, y;
    std::string_view label;
  } const panel[] = {
      {10, 0, "save"},  {10, 15, "now "}, {10, 30, "auto"}, {10, 45, "func"}, {10, 60, "wire"},
      {10, 80, "X+"},   {33, 80, "-"},    {10, 95, "Y+"},   {33, 95, "-"},    {10, 110, "Z+"},
      {33, 110, "-"},   {10, 125, "home"}, {10, 145, "X*"}, {33, 145, "%"},   {10, 160, "Y*"},
      {33, 160, "%"},   {10, 175, "Z*"},  {33, 175, "%"},   {10, 200, "rotbody"},
  };
  ASSERT_EQ(viewer->buttons.ButtonCount(), 19);
  for (int i = 1; i <= 19; ++i) {
    SCOPED_TRACE(i);
    const PushButton& b = viewer->buttons.Button(i);
    EXPECT_EQ(b.X, panel[i - 1].x);
    EXPECT_EQ(b.Y, panel[i - 1].y);
    EXPECT_EQ(b.Label, panel[i - 1].label);
    // Drawn raised: white left edge, grey face.
    EXPECT_EQ(dos->graph.PagePixels(1)[(b.Y + 1) * 640 + b.X - 1], 15);
    EXPECT_EQ(dos->graph.PagePixels(1)[(b.Y + 1) * 640 + b.X + 1], 7);
  }
}

TEST_F(ViewerStartUp, WireTwiceReturnsToTheFirstPicture) {
  WriteFile("spiral.pln", SpiralText());
  const RunOutcome outcome = Run("shot start\n" + Click(kWire) + "shot filled\n" + Click(kWire) + "shot wire\n");
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running);
  const ShotImage* start = backend->FindShot("start");
  const ShotImage* filled = backend->FindShot("filled");
  const ShotImage* wire = backend->FindShot("wire");
  ASSERT_TRUE(start && filled && wire);
  EXPECT_EQ(wire->pixels, start->pixels);
  EXPECT_NE(filled->pixels, start->pixels);
  // Filled faces in the spiral's band colours, outlined in white.
  std::map<int, int> colours;
  for (int y = 0; y < 350; ++y)
    for (int x = kPictureLeft; x < 640; ++x) ++colours[filled->At(x, y)];
  for (int c : {9, 10, 11, 12, 13, 14, 15}) EXPECT_GT(colours[c], 100) << "colour " << c;
  EXPECT_EQ(colours.count(7), 0u);
  EXPECT_TRUE(viewer->WireMode);
}

// Keys waiting when a turn begins: the first is acted on, the rest dropped.
// They pile up while a panel button is held down.
TEST_F(ViewerStartUp, KeysTypedAheadOfOneTurn) {
  WriteFile("small.pln", SmallModel());
  Run("move 14 86\npress\nkey '6'\nkey '6'\nkey '1'\nkey Tab\nrelease\nwait 100\n", {.args = {"small.pln"}});
  EXPECT_EQ(viewer->View.AngleX, 16);  // the button, then the first "6"
  EXPECT_EQ(viewer->View.AngleY, 0);
  EXPECT_EQ(viewer->SelectedVertex, 0);
  EXPECT_EQ(dos->keyboard.Waiting(), 0);
}

TEST_F(ViewerStartUp, TheKeyTable) {
  struct Case {
    const char* keys;
    int32_t ax, ay, az;
  } const cases[] = {
      {"key '6'\nkey '6'\n", 16, 0, 0},   {"key '4'\n", -8, 0, 0},  {"key '1'\n", 0, 8, 0},
      {"key '9'\n", 0, -8, 0},            {"key '2'\n", 0, 0, 8},   {"key '8'\n", 0, 0, -8},
      {"key '6'\nkey '1'\nkey Home\n", 0, 0, 0},
      {"key '6'\nkey '2'\nkey 'G'\n", 0, 0, 0},
  };
  WriteFile("small.pln", SmallModel());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Run(c.keys, {.args = {"small.pln"}});
    EXPECT_EQ(viewer->View.AngleX, c.ax);
    EXPECT_EQ(viewer->View.AngleY, c.ay);
    EXPECT_EQ(viewer->View.AngleZ, c.az);
  }
}

TEST_F(ViewerStartUp, AnUnlistedKeyDoesNotRedraw) {
  WriteFile("small.pln", SmallModel());
  Run("key 'a'\nkey Up\nwait 50\n", {.args = {"small.pln"}});
  EXPECT_EQ(viewer->ActivePage, 1);  // still the first picture
}

TEST_F(ViewerStartUp, TabSelectsAndTheMarkerIsDrawnInTheLastColour) {
  WriteFile("small.pln", SmallModel());
  struct Case {
    const char* keys;
    int16_t selected;
  } const cases[] = {
      {"key Tab\n", 1},
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n", 1},  // 1 after the last
      {"key ShiftTab\n", 3},                                  // VertexCount - 1
      {"key Tab\nkey ShiftTab\n", 4},                         // VertexCount before 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Run(c.keys, {.args = {"small.pln"}});
    EXPECT_EQ(viewer->SelectedVertex, c.selected);
  }
  Run("key Tab\nwait 20\n", {.args = {"small.pln"}});
  const ViewPoint& v = viewer->Vertices[1];
  ASSERT_EQ(v.sx, 320);
  ASSERT_EQ(v.sy, 140);
  const uint8_t* page = dos->graph.PagePixels(dos->graph.GetVisualPage());
  for (auto [x, y] : {std::pair{308, 140}, {332, 140}, {320, 128}, {320, 152}}) EXPECT_EQ(page[y * 640 + x], 7);
}

TEST_F(ViewerStartUp, AnEmptyModelSelectsNothing) {
  Run("key Tab\nkey ShiftTab\nkey ShiftTab\nkey Right\nwait 20\n");
  EXPECT_EQ(viewer->VertexCount, 0);
  EXPECT_EQ(viewer->SelectedVertex, 0);
}

TEST_F(ViewerStartUp, PressingNearAVertexSelectsTheLowestWithinFivePixels) {
  WriteFile("small.pln", SmallModel());  // vertices drawn at x 320, 420, 322, 330 on row 140
  std::vector<int16_t> seen;
  Run("move 325 145\npress\nrelease\nshot a\nmove 334 136\npress\nrelease\nshot b\n"
      "move 360 140\npress\nrelease\nshot c\n",
      {.args = {"small.pln"}, .onShot = [&](const std::string&, Viewer& v) { seen.push_back(v.SelectedVertex); }});
  EXPECT_EQ(seen, (std::vector<int16_t>{1, 4, 4}));
}

// A held press selects on every turn, so dragging over the picture selects
// the vertices passed near; a click on a panel button is waited out by the
// buttons first and selects nothing, even over a vertex drawn under it.
TEST_F(ViewerStartUp, DraggingSelectsAndAButtonClickDoesNot) {
  // Vertex 1 is drawn at (14, 66), under "wire"; vertex 2 at (420, 140).
  WriteFile("m.pln", ModelText({{306, 100, 74}, {-100, 100, 0}, {0, 100, 0}}, {{3, 1, 2, 3}}, {-1}));
  std::vector<int16_t> seen;
  const auto record = [&](const std::string&, Viewer& v) { seen.push_back(v.SelectedVertex); };
  Run("move 320 140\npress\nshot a\nmove 418 142\nshot b\nrelease\nmove 600 300\nshot c\n",
      {.args = {"m.pln"}, .onShot = record});
  EXPECT_EQ(seen, (std::vector<int16_t>{3, 2, 2}));

  seen.clear();
  Run(Click(kWire) + "shot after\n", {.args = {"m.pln"}, .onShot = record});
  ASSERT_EQ(viewer->Vertices[1].sx, 14);
  ASSERT_EQ(viewer->Vertices[1].sy, 66);
  EXPECT_FALSE(viewer->WireMode);
  EXPECT_EQ(seen, (std::vector<int16_t>{0}));
}

TEST_F(ViewerStartUp, ArrowKeysNudgeTheSelectedVertex) {
  WriteFile("small.pln", SmallModel());
  Run("key Tab\nkey Right\nkey Right\nkey Up\nwait 20\n", {.args = {"small.pln"}});
  EXPECT_EQ(viewer->Vertices[1].sx, 326);
  EXPECT_EQ(viewer->Vertices[1].sy, 137);
  EXPECT_EQ(viewer->Vertices[1].x, -6);
  EXPECT_EQ(viewer->Vertices[1].z, 3);
}

TEST_F(ViewerStartUp, EscDrawsOnceMoreAndEndsWithExitZero) {
  WriteFile("small.pln", SmallModel());
  const RunOutcome outcome = Run("key Esc\n", {.args = {"small.pln"}});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(viewer->ActivePage, 0);  // the last picture went to page 0
  EXPECT_FALSE(dos->graph.GraphicsOn());
  EXPECT_EQ(dos->heap.MaxAvail(), Heap::kDefaultBytes);  // the tables were given back
}

TEST_F(ViewerStartUp, ClosingTheWindowEndsAsEscDoes) {
  const RunOutcome outcome = Run("wait 30\nshot close\nwait 30\n", {.onShot = [&](const std::string&, Viewer& v) {
                                   v.dos.Deliver(InputEvent{InputEvent::Kind::Close});
                                 }});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_FALSE(dos->graph.GraphicsOn());
  EXPECT_EQ(dos->heap.MaxAvail(), Heap::kDefaultBytes);
}

TEST_F(ViewerStartUp, TooLittleMemoryForTheTablesEndsBeforeGraphics) {
  const RunOutcome outcome = Run("wait 10\n", {.heapBytes = 2 * ViewTrig::kTableBytes - 1});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(out.str(), "no free memory for (co)sine table\n");
  EXPECT_FALSE(dos->graph.GraphicsOn());
}

// A file the tables cannot take is refused whole: the viewer runs with an
// empty model and says why on its first picture, until the next one.
TEST_F(ViewerStartUp, AModelBeyondTheTablesIsRefusedWithAMessage) {
  std::vector<std::array<int32_t, 3>> many(801, {1, 2, 3});
  std::vector<std::vector<int16_t>> manyFaces(801, {1, 1, 2, 3});
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"801 vertices", ModelText(many, {}, {})},
      {"801 faces", ModelText({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, manyFaces, std::vector<int8_t>(801, -1))},
      {"7 indices", "2 \r\n1 2 3 \r\n4 5 6 \r\n1 \r\n1 7 1 2 1 2 1 2 1 \r\n\r\n-1 "},
      {"index 0", ModelText({{1, 2, 3}, {4, 5, 6}}, {{1, 1, 0, 2}}, {-1})},
      {"index N + 1", ModelText({{1, 2, 3}, {4, 5, 6}}, {{1, 1, 3, 2}}, {-1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.pln", c.text);
    const RunOutcome outcome = Run("shot first\nkey '6'\nshot next\n", {.args = {"bad.pln"}});
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
    EXPECT_EQ(viewer->VertexCount, 0);
    EXPECT_EQ(viewer->FaceCount, 0);
    const ShotImage* first = backend->FindShot("first");
    const ShotImage* next = backend->FindShot("next");
    ASSERT_TRUE(first && next);
    // The box at the prompt's place, (160, 77)-(480, 97): grey, with red text.
    std::map<int, int> box, later;
    for (int y = 78; y <= 96; ++y)
      for (int x = 161; x <= 479; ++x) {
        ++box[first->At(x, y)];
        ++later[next->At(x, y)];
      }
    EXPECT_GT(box[7], 4000);
    EXPECT_GT(box[4], 50);
    EXPECT_EQ(later.size(), 1u);
    EXPECT_EQ(later.count(0), 1u);
  }
}

}  // namespace
}  // namespace grani::testing
