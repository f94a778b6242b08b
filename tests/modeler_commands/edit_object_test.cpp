// Undo, Move and Add run headless: what undo takes back and when it does
// nothing, the placement panel's offsets and the live preview, merging an
// object file, and the objects refused, cancelled or without memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/model_text.h"
#include "tests/support/modeler_script.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

using namespace testing;

// The panel's buttons: a point on each face.
namespace panel {
const std::string kXPlus = "click 610 236\nwait 30\n";
const std::string kXMinus = "click 630 236\nwait 30\n";
const std::string kYPlus = "click 610 251\nwait 30\n";
const std::string kZPlus = "click 610 266\nwait 30\n";
const std::string kZMinus = "click 630 266\nwait 30\n";
const std::string kZero = "click 615 281\nwait 30\n";
const std::string kOk = "click 615 296\nwait 100\n";
}  // namespace panel

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Square() {
  return VertexByClicks(0, 0, 0) + VertexByClicks(40, 0, 0) + VertexByClicks(40, 40, 0) + VertexByClicks(0, 40, 0) +
         CaptureInView2({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
}

TEST(Undo, TakesBackOneStepOnly) {
  struct Case {
    const char* what;
    std::string before;  // script before the undos
    int undos;
    int16_t vertices, faces;
  } cases[] = {
      {"a vertex", VertexByClicks(8, 8, 8) + VertexByClicks(16, 16, 16), 1, 1, 0},
      {"a second undo does nothing", VertexByClicks(8, 8, 8) + VertexByClicks(16, 16, 16), 2, 1, 0},
      {"a face, not its vertices", Square(), 1, 4, 0},
      {"a face, then nothing", Square(), 2, 4, 0},
      {"New then Undo", VertexByClicks(8, 8, 8) + menu::New(), 1, 0, 0},
      {"after a Move, the vertex added before it", VertexByClicks(8, 8, 8) + VertexByClicks(16, 16, 16) +
                                                       menu::Move() + panel::kXPlus + panel::kOk,
       1, 1, 0},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ProgramRun<Modeler> run("wait 50\n" + c.before + Repeat(menu::Undo() + "wait 50\n", c.undos),
                            {.folder = folder.path()});
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    const Modeler& m = *run.program;
    EXPECT_EQ(m.store.vertexCount, c.vertices) << c.what;
    EXPECT_EQ(m.store.faceCount, c.faces) << c.what;
    EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo) << c.what;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.store.drawOrder[i], i) << c.what;
  }
}

TEST(Undo, RemovedVertexAndFaceLeaveTheViews) {
  TempFolder folder;
  ProgramRun<Modeler> run(
      "wait 50\nshot empty\n" + VertexByClicks(0, 0, 0) + "wait 50\nshot vertex\n" + menu::Undo() + "wait 100\n",
      {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  // The vertex shows as a white dot at view 2's centre until the undo's rebuild.
  EXPECT_EQ(run.Shot("vertex").At(150, 348), 15);
  EXPECT_EQ(FirstDifference(run.Shot("empty"), run.Page(), 0, 23, 639, kAboveStatus).Text(), "");
}

TEST(Move, PanelOffsetsAreAddedToEveryVertex) {
  struct Case {
    const char* what;
    std::string presses;
    int32_t dx, dy, dz;
  } cases[] = {
      {"X+ three times", Repeat(panel::kXPlus, 3), 6, 0, 0},
      {"each axis, both ways", panel::kXPlus + panel::kXMinus + panel::kXMinus + panel::kYPlus + panel::kZMinus +
                                   panel::kZMinus + panel::kZPlus,
       -2, 2, -2},
      {"000 puts the offsets back", panel::kXPlus + panel::kYPlus + panel::kZero, 0, 0, 0},
      {"O`K alone", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(0, 0, 0) + VertexByClicks(40, 8, -16) + menu::Move() +
                                c.presses + "click 245 236\nwait 30\nshot placing\n" + panel::kOk,
                            {.folder = folder.path()});
    bool sawPlacing = false;
    run.actions["placing"] = [&](Modeler& m, Dos&) {
      sawPlacing = true;
      EXPECT_EQ(m.buttons.ButtonCount(), 8) << c.what;
      EXPECT_EQ(m.views.views[1].scale, 30) << c.what;  // the zoom buttons are not served
      EXPECT_EQ(m.placement.offsetX, c.dx) << c.what;
    };
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    ASSERT_TRUE(sawPlacing) << c.what;
    const Modeler& m = *run.program;
    const Vertex& a = m.store.vertices[1];
    const Vertex& b = m.store.vertices[2];
    EXPECT_EQ(a.x, c.dx) << c.what;
    EXPECT_EQ(a.y, c.dy) << c.what;
    EXPECT_EQ(a.z, c.dz) << c.what;
    EXPECT_EQ(b.x, 40 + c.dx) << c.what;
    EXPECT_EQ(b.y, 8 + c.dy) << c.what;
    EXPECT_EQ(b.z, -16 + c.dz) << c.what;
    // The editor is back: zoom buttons, the panel erased, the edit still undoable.
    EXPECT_EQ(m.buttons.ButtonCount(), 6) << c.what;
    EXPECT_EQ(run.Pixel(610, 236), 7) << c.what;
    EXPECT_EQ(run.Pixel(601, 229), 7) << c.what;
    EXPECT_FALSE(m.placement.objectModeRequested) << c.what;
    EXPECT_FALSE(m.placement.moveRequested) << c.what;
    EXPECT_EQ(m.screen.lastEdit, EditorScreen::kVertexAdded) << c.what;
  }
}

TEST(Move, PreviewShowsTheModelAtTheOffsetOnAFreshGrid) {
  TempFolder folder;
  ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(0, 0, 0) + menu::Move() + "wait 50\nshot panel\n" +
                              Repeat(panel::kXPlus, 3) + "shot moved\n" + panel::kOk,
                          {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Picture panelShot = run.Shot("panel");
  EXPECT_EQ(panelShot.At(150, 125), 15);  // not moved yet: the dot at view 1's centre
  EXPECT_EQ(panelShot.At(601, 229), 15);  // "X+" raised
  // Offset 6 is 2.25 pixels at scale 30: the dot 2 pixels further left (x
  // grows to the left in views 1 and 2), the grid under its old place.
  const Picture moved = run.Shot("moved");
  EXPECT_EQ(moved.At(148, 125), 15);
  EXPECT_EQ(moved.At(150, 125), 8);
  EXPECT_EQ(moved.At(148, 348), 15);
  EXPECT_EQ(moved.At(390, 125), 15);  // view 3 shows y and z: unchanged
  // The frame stays; the axis letters, inside the cleared area, are not drawn.
  EXPECT_EQ(moved.At(49, 100), 0);
  EXPECT_EQ(moved.At(251, 100), 15);
  EXPECT_EQ(panelShot.At(50, 127), 8);
  EXPECT_EQ(moved.At(50, 127), 7);
  EXPECT_EQ(run.program->store.vertices[1].x, 6);
}

// A model of n vertices spread along x and the faces given.
std::string Spread(int n, std::initializer_list<std::initializer_list<int16_t>> faces = {}) {
  std::vector<std::array<int32_t, 3>> vertices;
  for (int i = 0; i < n; ++i) vertices.push_back({8 * (i % 20), 8 * (i / 20), 0});
  std::vector<std::vector<int16_t>> grey;  // colour 7, then the slots
  for (const auto& slots : faces) {
    grey.push_back({7});
    grey.back().insert(grey.back().end(), slots);
  }
  return ModelText(vertices, grey, std::vector<int8_t>(grey.size(), -1));
}

TEST(Add, MergesTheObjectAfterTheModelAtTheOffset) {
  TempFolder folder;
  folder.Write("base.pln", Spread(10, {{1, 2, 3, 1}}));
  folder.Write("obj.pln", ModelText({{8, 0, 0}, {0, 8, 0}, {0, 0, 8}, {80, 80, 80}}, {{7, 1, 2, 3, 1}}, {1}));
  const std::string script = "wait 50\n" + menu::Open() + Name("base.pln") + "wait 50\n" + menu::Add() +
                             Name("obj.pln") + "wait 50\nshot first\n" + Repeat(panel::kYPlus, 20) + "shot away\n" +
                             panel::kZero + "shot back\n" + panel::kYPlus + panel::kOk;
  uint64_t heapWhilePlacing = 0;
  ProgramRun<Modeler> run(
      script, {.folder = folder.path(),
               .actions = {{"first", [&](Modeler&, Dos& dos) { heapWhilePlacing = dos.heap.MaxAvail(); }}}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  ASSERT_EQ(m.store.vertexCount, 14);
  const int32_t expected[4][3] = {{8, 2, 0}, {0, 10, 0}, {0, 2, 8}, {80, 82, 80}};
  for (int k = 0; k < 4; ++k) {
    const Vertex& v = m.store.vertices[11 + k];
    EXPECT_EQ(v.x, expected[k][0]) << k;
    EXPECT_EQ(v.y, expected[k][1]) << k;
    EXPECT_EQ(v.z, expected[k][2]) << k;
  }
  ASSERT_EQ(m.store.faceCount, 2);
  const Face& f = m.store.faces[2];
  EXPECT_EQ(f.count, 4);
  const int16_t slots[4] = {11, 12, 13, 11};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(f.index[k], slots[k - 1]) << k;
  EXPECT_EQ(m.store.faces[1].index[2], 2);  // the model's own face unchanged
  EXPECT_EQ(m.store.cullMarks[2], 1);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);
  EXPECT_EQ(m.buttons.ButtonCount(), 6);

  // While placing: the object buffers and three saved views on the heap;
  // afterwards all of it back.
  EXPECT_EQ(heapWhilePlacing, EditorHeapFree() - ObjectPlacement::kObjectVerticesBytes -
                                  ObjectPlacement::kObjectFacesBytes - ObjectPlacement::kObjectCullMarksBytes -
                                  ObjectPlacement::previewBytes());
  EXPECT_EQ(run.dos.heap.MaxAvail(), EditorHeapFree());
  EXPECT_FALSE(m.placement.objectVertices);

  // The preview moved, and back at offset 0 not a trace of where it was.
  const Picture first = run.Shot("first"), away = run.Shot("away"), back = run.Shot("back");
  EXPECT_NE(FirstDifference(first, away, 50, 248, 250, 448).Text(), "");
  for (const auto& [x1, y1] : {std::pair{50, 25}, {50, 248}, {290, 25}})
    EXPECT_EQ(FirstDifference(first, back, x1, y1, x1 + 200, y1 + 200).Text(), "") << x1 << ", " << y1;
  // The object's outline is drawn over the saved view in blue: vertex 4 at
  // (80, 80, 80) shows in view 1 at (150 - 30, 125 - 30).
  EXPECT_EQ(first.At(120, 95), 15);
}

TEST(Add, RefusedObjectsChangeNothing) {
  struct Case {
    const char* what;
    int baseVertices;  // 0: no model opened
    std::string object;
    const char* message;
  } cases[] = {
      {"301 vertices", 0, Spread(301), "object too large"},
      {"50 vertices into 960", 960, Spread(50), "object too large"},
      {"301 faces", 0, "3 \r\n0 0 0 \r\n8 0 0 \r\n0 8 0 \r\n301 \r\n", "object too large"},
      {"a face naming a vertex it lacks", 0, ModelText({{0, 0, 0}, {8, 0, 0}}, {{7, 1, 2, 3}}, {-1}),
       "object refused: bad index in face 1"},
      {"a face of seven indices", 0, "1 \r\n0 0 0 \r\n1 \r\n7 7 1 1 1 1 1 1 1 \r\n\r\n-1 ",
       "object refused: face 1 too long"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("obj.pln", c.object);
    std::string script = "wait 50\n";
    if (c.baseVertices > 0) {
      folder.Write("base.pln", Spread(c.baseVertices));
      script += menu::Open() + Name("base.pln") + "wait 50\n";
    }
    script += "move 300 300\nwait 50\nshot before\n" + menu::Add() + Name("obj.pln") + "wait 100\n";
    ProgramRun<Modeler> run(script, {.folder = folder.path()});
    ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << c.what;
    const Modeler& m = *run.program;
    EXPECT_EQ(m.store.vertexCount, c.baseVertices) << c.what;
    EXPECT_EQ(m.store.faceCount, 0) << c.what;
    EXPECT_EQ(m.buttons.ButtonCount(), 6) << c.what;
    EXPECT_EQ(run.dos.heap.MaxAvail(), EditorHeapFree()) << c.what;
    // The message at the top-left corner in black; the Object title, redrawn
    // when the pointer left the bar, covers the columns under it.
    const Picture before = run.Shot("before"), page = run.Page();
    const Picture expected = DrawnOver(before, [&](Graph& g) {
      g.SetColor(0);
      g.OutTextXY(0, 0, cp866::FromUtf8(c.message));
    });
    EXPECT_EQ(FirstDifference(expected, page, 0, 0, 123, 7).Text(), "") << c.what;
    EXPECT_EQ(FirstDifference(expected, page, 181, 0, 639, 7).Text(), "") << c.what;
    EXPECT_EQ(FirstDifference(before, page, 0, 23, 639, kAboveStatus).Text(), "") << c.what;
  }
}

// An object read only in part is merged as the reading rules give it: a
// slot the cut left 0 names no vertex in the model either, and the marks
// after the cut are 0. The status line says so while it is placed and over
// the rebuild after it.
TEST(Add, AnObjectReadInPartIsMergedAsTheRulesGiveIt) {
  TempFolder folder;
  folder.Write("obj.pln", "3 \r\n0 0 0 \r\n8 0 0 \r\n0 8 0 \r\n2 \r\n7 4 1 2 x 1 \r\n7 3 1 2 3 \r\n\r\n-1 -1 ");
  ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(8, 8, 8) + menu::Add() + Name("obj.pln") +
                              "wait 50\nshot placing\n" + panel::kOk + "wait 200\nshot placed\n",
                          {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  EXPECT_EQ(FormatModel(m.files.modelToWrite()),
            "4 \r\n8 8 8 \r\n0 0 0 \r\n8 0 0 \r\n0 8 0 \r\n2 \r\n7 4 2 3 0 0 \r\n0 0 \r\n\r\n0 0 ");
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kNothingToUndo);
  EXPECT_EQ(run.dos.heap.MaxAvail(), EditorHeapFree());
  const std::string message = "obj.pln read in part: bad number";
  for (const char* shot : {"placing", "placed"})
    EXPECT_EQ(FirstDifference(StatusReference(run.Shot(shot), message), run.Shot(shot), 0, 470, 639, 479).Text(), "")
        << shot;
}

TEST(Add, EscAtThePromptEndsThePlacementWithoutAnything) {
  TempFolder folder;
  ProgramRun<Modeler> run("wait 50\n" + VertexByClicks(8, 8, 8) +
                              "move 130 8\nwait 50\nmove 300 300\nwait 50\n"
                              "shot before\n" +
                              menu::Add() + "wait 50\nshot prompt\nkey Esc\nwait 100\n",
                          {.folder = folder.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running);
  const Modeler& m = *run.program;
  EXPECT_EQ(run.Shot("prompt").At(10, 120), 15);
  EXPECT_EQ(run.Shot("prompt").At(601, 229), 15);  // the panel was up
  EXPECT_EQ(m.store.vertexCount, 1);
  EXPECT_EQ(m.screen.lastEdit, EditorScreen::kVertexAdded);
  EXPECT_EQ(m.buttons.ButtonCount(), 6);
  EXPECT_FALSE(m.placement.objectModeRequested);
  EXPECT_EQ(FirstDifference(run.Shot("before"), run.Page(), 0, 0, 639, kAboveStatus).Text(), "");
}

TEST(Add, NoMemoryForThePreviewEndsTheProgramWithGraphicsOpen) {
  TempFolder folder;
  folder.Write("obj.pln", ModelText({{8, 0, 0}}, {}, {}));
  const uint64_t objectBuffers = ObjectPlacement::kObjectVerticesBytes + ObjectPlacement::kObjectFacesBytes +
                                 ObjectPlacement::kObjectCullMarksBytes;
  ProgramRun<Modeler> run(
      "wait 50\nshot before\n" + menu::Add() + Name("obj.pln") + "wait 100\n",
      {.folder = folder.path(),
       .heapBytes = StoreBytes() + TitleBytes() + objectBuffers + ObjectPlacement::previewBytes() - 1});
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << outcome.message;
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(run.dos.graph.GraphicsOn());
  EXPECT_EQ(run.out.str(), "");
  // Written in black over the top-left corner and the File title, which
  // nothing has redrawn since start-up.
  const Picture expected = DrawnOver(run.Shot("before"), [](Graph& g) {
    g.SetColor(0);
    g.OutTextXY(0, 0, "no free mem ");
  });
  EXPECT_EQ(FirstDifference(expected, run.Page(), 0, 0, 61, 7).Text(), "");
  EXPECT_EQ(run.dos.graph.GetX(), 12 * 8);
}

}  // namespace
}  // namespace grani
