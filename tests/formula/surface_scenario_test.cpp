// "func" and "rotbody" driven through the running viewer with scripted mouse
// and keys: the prompt's Esc and its failure message, the line editor, a
// typed formula that becomes the model and is saved and read back, and
// profiles clicked on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "platform/dos.h"
#include "platform/graph.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "toolkit/model_file.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"

namespace grani {
namespace {

// Clicks on the panel's "func" and "rotbody" buttons and on the "save" one.
constexpr const char* kClickFunc = "click 20 50\n";
constexpr const char* kClickRotBody = "click 20 205\n";
constexpr const char* kClickSave = "click 20 5\n";
// The prompt's first character cell on the 640 x 350 screen: (160 + 144, 87 - 5).
constexpr int kLineX = 304, kLineY = 82;

// The scenario fixture on the shared runner, with the latest run's pieces.
class SurfaceScenario : public ::testing::Test {
 protected:
  // Runs the viewer (no model file: it starts empty) until the script is over.
  // onShot sees the run at each shot.
  void Run(const std::string& script, std::vector<std::string> args = {}, uint64_t heapBytes = Heap::kDefaultBytes,
           std::function<void(const std::string&)> onShot = nullptr) {
    run.reset();
    run = std::make_unique<testing::ProgramRun<Viewer>>(
        script, testing::ProgramRun<Viewer>::Setup{.folder = dir, .args = std::move(args), .heapBytes = heapBytes});
    if (onShot) run->onShot = [onShot](const ShotImage& shot, Viewer&, Dos&) { onShot(shot.name); };
    backend = &run->backend;
    dos = &run->dos;
    viewer = run->program.get();
    const RunOutcome outcome = run->Run();
    ASSERT_EQ(outcome.kind, RunOutcome::Kind::Running) << outcome.message;
  }
  const ShotImage& Shot(const char* name) {
    const ShotImage* shot = backend->FindShot(name);
    EXPECT_NE(shot, nullptr) << name;
    static const ShotImage none{};
    return shot ? *shot : none;
  }

  testing::TempFolder folder;
  const std::filesystem::path dir = folder.path();
  std::unique_ptr<testing::ProgramRun<Viewer>> run;
  // The latest run's pieces.
  HeadlessBackend* backend = nullptr;
  Dos* dos = nullptr;
  Viewer* viewer = nullptr;
};

// The set pixels of a text drawn at (0, 0) on an empty 640 x 350 screen.
std::vector<std::pair<int, int>> GlyphPixels(std::string_view cp866Text) {
  Graph g;
  g.InitGraph();
  g.SetGraphMode(VGAMed);
  g.OutTextXY(0, 0, cp866Text);
  std::vector<std::pair<int, int>> set;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8 * int(cp866Text.size()); ++x)
      if (g.GetPixel(x, y) != 0) set.emplace_back(x, y);
  return set;
}

TEST_F(SurfaceScenario, EscAtThePromptShowsTheFailureTwiceSideBySide) {
  Run(std::string("shot before\n") + kClickFunc + "shot prompt\nkey Esc\nshot first\n" + kClickFunc +
      "key Esc\nshot second\n");
  const ShotImage &before = Shot("before"), &prompt = Shot("prompt"), &first = Shot("first"),
                  &second = Shot("second");
  ASSERT_FALSE(second.pixels.empty());

  // The band and its text were up, and are gone again.
  for (auto [x, y] : GlyphPixels("enter expression: ")) EXPECT_EQ(prompt.At(160 + x, 82 + y), 15);
  for (int y = 77; y <= 97; ++y)
    for (int x = 160; x <= 639; ++x) ASSERT_EQ(first.At(x, y), before.At(x, y)) << x << "," << y;

  // " f...k !" at the top left corner, then again 64 pixels further right.
  const auto glyphs = GlyphPixels(" f...k !");
  ASSERT_FALSE(glyphs.empty());
  // (The second click redraws the panel, and with it the "save" button over
  // part of the first message.)
  for (auto [x, y] : glyphs) {
    EXPECT_EQ(first.At(x, y), 15) << x << "," << y;
    EXPECT_EQ(second.At(x + 64, y), 15) << x + 64 << "," << y;
  }
  EXPECT_NE(first.At(64 + glyphs[0].first, glyphs[0].second), 15);

  // Nothing else changed: no model, no redraw, the formula is "esc".
  EXPECT_EQ(viewer->VertexCount, 0);
  EXPECT_EQ(viewer->FaceCount, 0);
  EXPECT_EQ(viewer->ActivePage, 1);  // still the start-up's one picture
  EXPECT_EQ(viewer->evaluator.CurrentExpression(), "esc");
}

TEST_F(SurfaceScenario, PromptHoldsTheSavedRectangleOnTheHeapWhileItRuns) {
  // The band's rectangle (160, 77)-(639, 97): 6 + 4 x 60 x 21 bytes.
  constexpr uint64_t kRectangle = 6 + 4 * 60 * 21;
  std::map<std::string, uint64_t> free;
  Run(std::string("shot before\n") + kClickFunc + "shot prompt\nkey Esc\nshot after\n", {}, Heap::kDefaultBytes,
      [&](const std::string& name) { free[name] = dos->heap.MaxAvail(); });
  EXPECT_EQ(free["before"] - free["prompt"], kRectangle);
  EXPECT_EQ(free["after"], free["before"]);

  // Without room for it the prompt still works, and the picture is rebuilt
  // instead of put back: the failure then shows at the top left corner of
  // the new picture.
  const uint64_t tight = 2 * ViewTrig::kTableBytes + kRectangle - 1;
  Run(std::string(kClickFunc) + "shot prompt\nkey Esc\nshot after\n", {}, tight,
      [&](const std::string& name) { free[name] = dos->heap.MaxAvail(); });
  EXPECT_EQ(free["prompt"], kRectangle - 1);
  EXPECT_EQ(free["after"], kRectangle - 1);
  EXPECT_EQ(viewer->ActivePage, 0);  // a second picture
  const ShotImage& after = Shot("after");
  for (int y = 77; y <= 97; ++y)
    for (int x = 160; x <= 639; ++x) ASSERT_NE(after.At(x, y), 15) << x << "," << y;
  for (auto [x, y] : GlyphPixels(" f...k !")) EXPECT_EQ(after.At(x, y), 15) << x << "," << y;
}

TEST_F(SurfaceScenario, BackspaceOnAnEmptyLineChangesNothing) {
  Run(std::string(kClickFunc) + "key Backspace\nkey Backspace\ntype 1\nshot one\ntype 0\nkey Enter\n");
  // The first character went to cell 1 of the band, in white.
  int white = 0;
  for (int y = kLineY; y < kLineY + 8; ++y)
    for (int x = kLineX; x < kLineX + 8; ++x) white += Shot("one").At(x, y) == 15;
  EXPECT_GT(white, 0);
  EXPECT_EQ(viewer->evaluator.CurrentExpression(), "10");
  EXPECT_EQ(viewer->VertexCount, 90);
  EXPECT_EQ(viewer->Vertices[15].y, 10);  // the cylinder of radius 10
}

TEST_F(SurfaceScenario, LineEditorTakesBackAndEndsAfter253Characters) {
  // "x+11", Backspace twice, "2": the formula x+2, radius 102 at x = 100.
  Run(std::string(kClickFunc) + "type x+11\nkey Backspace\nkey Backspace\ntype 2\nkey Enter\n");
  EXPECT_EQ(viewer->evaluator.CurrentExpression(), "x+2");
  EXPECT_EQ(viewer->Vertices[15 * 5 + 15].y, 102);

  // 1+1+...+1 of 253 characters (127 ones): the Esc after it is dropped and
  // the line ends whole; only its first 32 characters were shown.
  std::string ones = "1";
  while (ones.size() < 253) ones += "+1";
  Run(std::string(kClickFunc) + "type " + ones + "\nshot long\nkey Esc\n");
  EXPECT_EQ(viewer->evaluator.CurrentExpression(), ones);
  EXPECT_EQ(viewer->Vertices[15].y, 127);
  const ShotImage& shot = Shot("long");
  int white = 0;
  for (int y = kLineY; y < kLineY + 8; ++y) {
    for (int x = kLineX + 8 * 31; x < kLineX + 8 * 32; ++x) white += shot.At(x, y) == 15;  // cell 32: "+"
    for (int x = kLineX + 8 * 32; x < 640; ++x) ASSERT_NE(shot.At(x, y), 15) << x;
  }
  EXPECT_GT(white, 0);
}

TEST_F(SurfaceScenario, TypedFormulaBecomesTheModelAndIsSavedAndReadBack) {
  Run(std::string(kClickFunc) + "type x\nkey Enter\nshot cone\n" + kClickSave + "type cone.pln\nkey Enter\n");
  EXPECT_EQ(viewer->VertexCount, 90);
  EXPECT_EQ(viewer->FaceCount, 75);
  EXPECT_EQ(viewer->View.AngleX, 0);

  // The surface is on the screen: outlines in colour 7 (the viewer starts in
  // wire mode) around the centre, where the empty start-up picture had none.
  const ShotImage& cone = Shot("cone");
  int outline = 0;
  for (int y = 40; y < 240; ++y)
    for (int x = 200; x < 440; ++x) outline += cone.At(x, y) == 7;
  EXPECT_GT(outline, 100);

  const ModelRead read = ReadModelFile(dos->disk, "cone.pln", kViewerLimits);
  ASSERT_EQ(read.ioError, 0);
  ASSERT_FALSE(read.Refused());
  ASSERT_EQ(read.vertices.size(), 90u);
  ASSERT_EQ(read.faces.size(), 75u);
  for (int i = 1; i <= 90; ++i) {
    const ViewPoint& v = viewer->Vertices[i];
    const ModelVertex& r = read.vertices[size_t(i - 1)];
    EXPECT_EQ(std::tuple(r.x, r.y, r.z), std::tuple(v.x, v.y, v.z)) << "vertex " << i;
  }
  for (int f = 1; f <= 75; ++f) {
    const Face& r = read.faces[size_t(f - 1)];
    EXPECT_EQ(r.colour, 1);
    ASSERT_EQ(r.count, 5);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(r.index[k], viewer->Faces[f].index[k]);
    EXPECT_EQ(read.cullMarks[size_t(f - 1)], -1);
  }

  // A second run loads the saved surface as its model.
  Run("wait 10\n", {"cone.pln"});
  EXPECT_EQ(viewer->VertexCount, 90);
  EXPECT_EQ(viewer->FaceCount, 75);
  EXPECT_EQ(viewer->Vertices[15 * 2 + 15].y, -20);
}

TEST_F(SurfaceScenario, OnePointRotBody) {
  // The point released at (400, 100): height 70, radius 80; a right click ends.
  Run(std::string(kClickRotBody) + "click 400 100\nshot captured\nclick 500 300 right\n");
  EXPECT_EQ(Shot("captured").At(400, 100), 15);
  EXPECT_EQ(Shot("captured").At(320, 5), 15);  // the axis, drawn in white here
  EXPECT_EQ(viewer->VertexCount, 30);
  EXPECT_EQ(viewer->FaceCount, 15);
  EXPECT_EQ(std::tuple(viewer->Vertices[15].x, viewer->Vertices[15].y, viewer->Vertices[15].z),
            std::tuple(int16_t(80), int16_t(0), int16_t(70)));
  EXPECT_EQ(viewer->Vertices[30].x, 80);
  EXPECT_EQ(viewer->CullMarks[15], 1);
}

TEST_F(SurfaceScenario, RightClickBeforeTheFirstPointIsIgnored) {
  Run(std::string(kClickRotBody) + "click 500 300 right\nclick 330 160\nclick 330 160 right\n");
  EXPECT_EQ(viewer->VertexCount, 30);
  EXPECT_EQ(viewer->Vertices[15].x, 10);
  EXPECT_EQ(viewer->Vertices[15].z, 10);
}

TEST_F(SurfaceScenario, FourteenPointsEndTheCaptureByThemselves) {
  std::string script = kClickRotBody;
  for (int i = 1; i <= 14; ++i) script += "click " + std::to_string(320 + 10 * i) + " " + std::to_string(40 + 15 * i) + "\n";
  script += "shot done\n";
  Run(script);
  EXPECT_EQ(viewer->VertexCount, 225);
  EXPECT_EQ(viewer->FaceCount, 210);
  for (int i = 1; i <= 14; ++i) {
    const ViewPoint& v = viewer->Vertices[(i - 1) * 15 + 15];
    EXPECT_EQ(std::tuple(v.x, v.z), std::tuple(int16_t(10 * i), int16_t(130 - 15 * i))) << "point " << i;
  }
  EXPECT_EQ(viewer->Vertices[225].x, viewer->Vertices[15].x);
  // The capture is over without a right click: the picture was redrawn.
  EXPECT_NE(Shot("done").At(320, 5), 15);
}

TEST_F(SurfaceScenario, PointLeftOfTheAxisHasANegativeRadius) {
  Run(std::string(kClickRotBody) + "click 250 100\nclick 250 100 right\n");
  ASSERT_EQ(viewer->VertexCount, 30);
  for (int j = 1; j <= 15; ++j) {
    const double theta = j * 2 * std::numbers::pi / 15;
    const ViewPoint& v = viewer->Vertices[j];
    // Opposite to the point of radius 70 at the same angle.
    EXPECT_EQ(v.x, -int(std::round(std::cos(theta) * 70))) << j;
    EXPECT_EQ(v.y, -int(std::round(std::sin(theta) * 70))) << j;
    EXPECT_EQ(v.z, 70);
  }
}

}  // namespace
}  // namespace grani
