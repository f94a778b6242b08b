// Shots: taken at the first service call at or after their time, of the
// visual page, written as 8-bit palette PNGs (read back here with libpng),
// kept in memory and handed to the callback.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/palette_png.h"
#include "backends/headless/run_headless.h"
#include "platform/dos.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

namespace fs = std::filesystem;

class ShotTest : public ::testing::Test {
 protected:
  // Only cases that pass these options get PNG files; with default options the shots stay in
  // memory.
  HeadlessOptions WritingOptions() const {
    HeadlessOptions options;
    options.shotsDir = dir_;
    return options;
  }

  testing::TempFolder folder_;
  const fs::path dir_ = folder_.path();
};

// Vertical stripes of all 16 colours, 40 pixels each, on the active page.
void DrawStripes(Graph& g) {
  // 16 stripes of 40 pixels fill the width of 640. Bar includes both corners, hence + 39: colour c
  // covers c * 40 to c * 40 + 39, and colour 15 ends at 639.
  for (int c = 0; c < 16; ++c) {
    g.SetFillStyle(SolidFill, c);
    g.Bar(c * 40, 0, c * 40 + 39, g.GetMaxY());
  }
}

// Returns a copy, because the program goes on drawing on the page after the expected picture is
// taken. It reads the page being shown, which need not be the one being drawn on.
std::vector<uint8_t> VisualPage(const Graph& g) {
  const uint8_t* p = g.PagePixels(g.GetVisualPage());
  return {p, p + size_t(g.Width()) * size_t(g.Height())};
}

TEST_F(ShotTest, ShowsWhatWasDrawnBeforeTheCallAtItsTime) {
  HeadlessBackend backend("wait 50\nshot a\nwait 10\nshot b\n");
  Dos dos(backend);
  // The program never returns by itself; RunScript ends the run once the script is played out. The
  // endless loops in other cases rely on this too.
  RunScript(backend, [&] {
    dos.graph.InitGraph();
    for (;;) {
      // The colour records the millisecond at which the pixel was drawn, modulo 16, so a shot
      // tells which pass of the loop it caught. The shot due at 50 ms shows 49 % 16 = 1 and the
      // one at 60 ms shows 59 % 16 = 11.
      dos.graph.PutPixel(0, 0, int(backend.NowMicros() / 1000 % 16));
      dos.clock.Ticks();
    }
  });
  ASSERT_EQ(backend.Shots().size(), 2u);
  const ShotImage* a = backend.FindShot("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->atMicros, 50000u);
  EXPECT_EQ(a->At(0, 0), 49 % 16);  // drawn after the call at 49 ms
  EXPECT_EQ(backend.FindShot("b")->At(0, 0), 59 % 16);
}

TEST_F(ShotTest, WritesTheVisualPageAsAnEightBitPalettePngInEitherMode) {
  // The shots fall due at 0, 100 and 200 ms. The program waits until 50 and then 150 ms before
  // changing the screen, so each picture is complete before its shot and stays unchanged until
  // after it.
  HeadlessBackend backend("shot hi\nwait 100\nshot med_page0\nwait 100\nshot med_page1\n", WritingOptions());
  Dos dos(backend);
  std::vector<std::vector<uint8_t>> expected;
  const RunOutcome outcome = RunScript(backend, [&] {
    Graph& g = dos.graph;
    g.InitGraph();
    DrawStripes(g);
    g.SetColor(14);
    g.OutTextXY(100, 470, "end of page");
    dos.mouse.Show();  // the cursor never appears in a shot
    expected.push_back(VisualPage(g));
    while (backend.NowMicros() < 50000) dos.mouse.Read();

    g.SetGraphMode(VGAMed);
    // Only drawing moves to page 1; page 0 stays visible, so the copy taken below is blank in
    // spite of the stripes.
    g.SetActivePage(1);
    DrawStripes(g);  // hidden page: the shot shows the cleared page 0
    expected.push_back(VisualPage(g));
    while (backend.NowMicros() < 150000) dos.mouse.Read();

    // Nothing is redrawn here: showing page 1 is enough to bring up the stripes drawn while it was
    // hidden.
    g.SetVisualPage(1);
    expected.push_back(VisualPage(g));
    for (;;) dos.mouse.Read();
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);

  const struct {
    const char* name;
    int height;
  } files[] = {{"hi", 480}, {"med_page0", 350}, {"med_page1", 350}};
  for (size_t i = 0; i < 3; ++i) {
    std::string error;
    const auto image = ReadPalettePng(dir_ / (std::string(files[i].name) + ".png"), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->bitDepth, 8);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, files[i].height);
    EXPECT_EQ(image->palette, std::vector<Rgb>(kPalette.begin(), kPalette.end()));
    EXPECT_EQ(image->pixels, expected[i]) << files[i].name;
    // The picture in memory must equal the file as well, so writing has neither altered nor
    // replaced it.
    EXPECT_EQ(backend.FindShot(files[i].name)->pixels, expected[i]) << files[i].name;
  }
  // Spot checks of the stripes: index = colour number.
  const auto hi = ReadPalettePng(dir_ / "hi.png");
  EXPECT_EQ(hi->At(0, 0), 0);
  EXPECT_EQ(hi->At(7 * 40, 200), 7);
  EXPECT_EQ(hi->At(639, 479), 15);
  // The same corner is 0 on the blank page and 15 on the striped one, which tells the two pages
  // apart without the expected copies.
  EXPECT_EQ(ReadPalettePng(dir_ / "med_page0.png")->At(639, 349), 0);
  EXPECT_EQ(ReadPalettePng(dir_ / "med_page1.png")->At(639, 349), 15);
}

TEST_F(ShotTest, WithGraphicsClosedTheShotIsTheBlackPageOfTheLastMode) {
  HeadlessBackend backend("wait 10\nshot closed\n", WritingOptions());
  Dos dos(backend);
  RunScript(backend, [&] {
    dos.graph.InitGraph();
    dos.graph.SetGraphMode(VGAMed);
    DrawStripes(dos.graph);
    // Closing comes after the stripes and before the shot at 10 ms. The shot must show none of
    // them but keep the 350 lines of the mode that was set.
    dos.graph.CloseGraph();
    for (;;) dos.keyboard.KeyPressed();
  });
  const auto image = ReadPalettePng(dir_ / "closed.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->height, 350);
  EXPECT_EQ(image->pixels, std::vector<uint8_t>(640 * 350, 0));
}

TEST_F(ShotTest, ShotsStillDueWhenTheProgramEndsShowWhatItLeft) {
  HeadlessBackend backend("wait 500\nshot late\n", WritingOptions());
  Dos dos(backend);
  const RunOutcome outcome = RunScript(backend, [&] {
    dos.graph.InitGraph();
    DrawStripes(dos.graph);
    // The only timed call before the exit, so the program ends long before 500 ms and the shot is
    // taken from what was left on the page.
    dos.clock.Ticks();
    dos.console.Exit(4);
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 4);
  const auto image = ReadPalettePng(dir_ / "late.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->At(639, 0), 15);
}

TEST_F(ShotTest, CallbackSeesEachShotAsItIsTaken) {
  std::vector<std::pair<std::string, int>> seen;
  HeadlessOptions options;
  // Stores the name and one pixel at the moment of the call, so the list shows both the order of
  // the shots and the screen each one saw.
  options.onShot = [&](const ShotImage& shot) { seen.push_back({shot.name, shot.At(0, 0)}); };
  HeadlessBackend backend("shot one\nwait 20\nshot two\n", options);
  Dos dos(backend);
  RunScript(backend, [&] {
    dos.graph.InitGraph();
    for (;;) {
      // The pixel is set before the first Read, so the shot due at 0 finds colour 3. By 20 ms the
      // loop has long switched to 9.
      dos.graph.PutPixel(0, 0, backend.NowMicros() < 10000 ? 3 : 9);
      dos.mouse.Read();
    }
  });
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"one", 3}, {"two", 9}}));
  EXPECT_TRUE(fs::is_empty(dir_));  // no folder given: nothing written
}

TEST_F(ShotTest, AShotThatCannotBeWrittenStopsTheRunWithTheReason) {
  HeadlessOptions options;
  // This folder is never created, and taking a shot does not create it, so the write has to fail.
  options.shotsDir = dir_ / "missing";
  HeadlessBackend backend("wait 5\nshot x\n", options);
  Dos dos(backend);
  const RunOutcome outcome = RunScript(backend, [&] {
    for (;;) dos.mouse.Read();
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::ShotFailed);
  EXPECT_NE(outcome.message.find((dir_ / "missing" / "x.png").string()), std::string::npos) << outcome.message;
  // The clock stands at the shot's own time: the run stops at the failed shot instead of playing
  // on.
  EXPECT_EQ(backend.NowMicros(), 5000u);
}

TEST_F(ShotTest, ReadingRejectsWhatIsNotAPalettePng) {
  std::string error;
  EXPECT_FALSE(ReadPalettePng(dir_ / "none.png", &error));
  EXPECT_NE(error.find("none.png"), std::string::npos);
  {
    std::FILE* f = std::fopen((dir_ / "junk.png").c_str(), "wb");
    std::fputs("not a picture", f);
    // Closed before the read below, so the text has left the stream's buffer and is in the file.
    std::fclose(f);
  }
  EXPECT_FALSE(ReadPalettePng(dir_ / "junk.png", &error));
}

}  // namespace
}  // namespace grani
