// Graph's modes, pages, viewport and current position, and the page version
// counters the window backend presents by.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "page_probe.h"
#include "platform/cp866.h"
#include "platform/graph.h"

namespace grani {
namespace {

using testing::CountNot;
using testing::PixelAt;

// What the display is told: mode changes (with the new GetMaxY) and flips.
struct DisplayRecorder final : DisplayListener {
  // Hands the graph its own address, so the recorder has to stay where it is for as long as the
  // graph may still report to it.
  explicit DisplayRecorder(Graph& g) : graph(g) { g.SetDisplayListener(this); }
  void ModeChanged() override {
    ++modeChanges;
    // Reads the limit inside the callback, so the tests also check that the new mode is already in
    // force when the listener is called.
    maxY = graph.GetMaxY();
  }
  void VisualPageSet() override { ++presents; }
  Graph& graph;
  int modeChanges = 0, presents = 0, maxY = 0;
};

TEST(GraphModes, InitGraphGivesOneLargePageAndVgaMedTwoSmallOnes) {
  Graph g;
  EXPECT_FALSE(g.GraphicsOn());
  EXPECT_EQ(g.InitGraph(), VGAHi);
  EXPECT_TRUE(g.GraphicsOn());
  EXPECT_EQ(g.GetMaxX(), 639);
  EXPECT_EQ(g.GetMaxY(), 479);
  EXPECT_EQ(g.PageCount(), 1);
  g.SetActivePage(1);  // no second page in this mode
  EXPECT_EQ(g.GetActivePage(), 0);

  // Switches straight from the open 640 x 480 mode, with no CloseGraph between. The default
  // viewport has to shrink along with the page, to y2 = 349.
  g.SetGraphMode(VGAMed);
  EXPECT_EQ(g.GetGraphMode(), VGAMed);
  EXPECT_EQ(g.GetMaxY(), 349);
  EXPECT_EQ(g.PageCount(), 2);
  g.SetActivePage(1);
  EXPECT_EQ(g.GetActivePage(), 1);
  const ViewPortSettings v = g.GetViewSettings();
  EXPECT_EQ(v.x2, 639);
  EXPECT_EQ(v.y2, 349);
}

// Moves each setting off its default, then sets the same mode a second time. Treating an unchanged
// mode as nothing to do would fail here.
TEST(GraphModes, ModeChangeClearsEveryPageAndResetsTheState) {
  Graph g;
  DisplayRecorder display(g);
  g.SetGraphMode(VGAMed);
  EXPECT_EQ(display.maxY, 349);
  // Both pages are filled, so the zero counts after the mode change show that the hidden page was
  // cleared as well as the active one.
  for (int page = 0; page < 2; ++page) {
    g.SetActivePage(int16_t(page));
    g.SetFillStyle(SolidFill, 3);
    g.Bar(0, 0, 639, 349);
  }
  g.SetColor(4);
  g.SetBkColor(2);
  g.SetFillStyle(EmptyFill, 5);
  g.SetViewPort(10, 10, 100, 100, false);
  g.MoveTo(7, 9);
  g.SetVisualPage(1);
  // The first SetGraphMode already notified the listener, so only the rise from here on is
  // compared.
  const int modeChangesBefore = display.modeChanges;

  g.SetGraphMode(VGAMed);
  EXPECT_EQ(display.modeChanges, modeChangesBefore + 1);
  EXPECT_EQ(CountNot(g, 0, 0), 0);
  EXPECT_EQ(CountNot(g, 0, 1), 0);
  EXPECT_EQ(g.GetColor(), 15);
  EXPECT_EQ(g.GetBkColor(), 0);
  EXPECT_EQ(g.GetActivePage(), 0);
  EXPECT_EQ(g.GetVisualPage(), 0);
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  const ViewPortSettings v = g.GetViewSettings();
  EXPECT_EQ(v.x1, 0);
  EXPECT_EQ(v.y1, 0);
  EXPECT_EQ(v.x2, 639);
  EXPECT_EQ(v.y2, 349);
  EXPECT_TRUE(v.clip);
  g.Bar(0, 0, 0, 0);  // solid fill in 15 again
  EXPECT_EQ(PixelAt(g, 0, 0), 15);
  // InitGraph on a graph that is already open goes back to the 480-row mode and notifies the
  // listener too.
  g.InitGraph();
  EXPECT_EQ(display.maxY, 479);
}

TEST(GraphModes, NothingIsDrawnWhileGraphicsAreClosed) {
  Graph g;
  g.InitGraph();
  g.CloseGraph();
  g.Bar(0, 0, 10, 10);
  g.Line(0, 0, 10, 10);
  g.OutTextXY(0, 0, "AB"_cp);
  // The page was blank when graphics closed, and its pixels can still be read afterwards, so a
  // single pixel written by the three calls would be counted.
  EXPECT_EQ(CountNot(g, 0, 0), 0);
}

TEST(GraphPages, ActivePageIsDrawnAndVisualPageShownIndependently) {
  Graph g;
  DisplayRecorder display(g);
  g.SetGraphMode(VGAMed);
  g.SetActivePage(1);
  g.SetFillStyle(SolidFill, 9);
  g.Bar(5, 5, 6, 6);
  EXPECT_EQ(PixelAt(g, 5, 5, 1), 9);
  EXPECT_EQ(PixelAt(g, 5, 5, 0), 0);
  EXPECT_EQ(g.GetVisualPage(), 0);  // drawing does not show a page

  // Taken after the drawing, so the expected rise of one belongs to SetVisualPage alone.
  const int presentsBefore = display.presents;
  g.SetVisualPage(1);
  EXPECT_EQ(g.GetVisualPage(), 1);
  EXPECT_EQ(g.GetActivePage(), 1);
  EXPECT_EQ(display.presents, presentsBefore + 1);
  g.SetActivePage(0);
  g.ClearDevice();
  EXPECT_EQ(PixelAt(g, 5, 5, 1), 9);  // the shown page keeps its picture
  EXPECT_EQ(g.GetVisualPage(), 1);
  g.SetVisualPage(2);  // no such page
  EXPECT_EQ(g.GetVisualPage(), 1);
}

TEST(GraphPages, VersionRisesOnlyForThePageThatChanged) {
  Graph g;
  g.SetGraphMode(VGAMed);
  g.SetActivePage(1);
  // Versions are only compared with earlier readings of the same page. Neither the starting value
  // nor the size of a step is fixed.
  const uint32_t v0 = g.PageVersion(0), v1 = g.PageVersion(1);
  g.SetColor(3);
  g.MoveTo(4, 4);
  EXPECT_EQ(g.PageVersion(1), v1);  // state changes draw nothing
  g.Line(0, 0, 3, 3);
  EXPECT_GT(g.PageVersion(1), v1);
  EXPECT_EQ(g.PageVersion(0), v0);

  // Each drawing call that writes pixels raises the version.
  const auto raises = [&g](auto draw) {
    const uint32_t before = g.PageVersion(1);
    draw();
    return g.PageVersion(1) > before;
  };
  const Point tri[3] = {{10, 10}, {20, 10}, {15, 20}};
  Picture img;
  // Taken outside the measured calls, so that reading the image cannot be mistaken for PutImage
  // raising the version.
  g.GetImage(0, 0, 3, 3, img);
  EXPECT_TRUE(raises([&] { g.Bar(1, 1, 2, 2); }));
  EXPECT_TRUE(raises([&] { g.PutPixel(1, 1, 2); }));
  EXPECT_TRUE(raises([&] { g.Circle(50, 50, 5); }));
  EXPECT_TRUE(raises([&] { g.DrawPoly(3, tri); }));
  EXPECT_TRUE(raises([&] { g.FillPoly(3, tri); }));
  EXPECT_TRUE(raises([&] { g.OutTextXY(30, 30, "A"_cp); }));
  EXPECT_TRUE(raises([&] { g.OutText("A"_cp); }));
  EXPECT_TRUE(raises([&] { g.PutImage(40, 40, img, NormalPut); }));
  EXPECT_TRUE(raises([&] { g.ClearDevice(); }));
  // Drawing that the clip removes entirely changes nothing to present.
  g.SetViewPort(100, 100, 200, 200, true);
  // Relative to the viewport this bar covers 50..90 on the page, both ways. That is on the page
  // but left of and above the viewport, so it is the viewport's clip and not the page edge that
  // removes it.
  EXPECT_FALSE(raises([&] { g.Bar(-50, -50, -10, -10); }));
  EXPECT_FALSE(raises([&] { g.Line(-50, 0, -10, 0); }));
  // Starts at page x = 300, past the viewport's right edge at 200.
  EXPECT_FALSE(raises([&] { g.OutTextXY(200, 0, "A"_cp); }));
}

TEST(GraphViewPort, CoordinatesAreRelativeAndClippedWhenClipIsOn) {
  Graph g;
  g.InitGraph();
  g.SetFillStyle(SolidFill, 2);
  g.SetViewPort(100, 50, 199, 149, true);
  // Maps to page x 90..300 and y 40..250, so it overlaps all four sides of the 100 x 100 viewport,
  // whose corners are inclusive.
  g.Bar(-10, -10, 200, 200);  // covers the viewport and beyond
  EXPECT_EQ(CountNot(g, 0), 100 * 100);
  EXPECT_EQ(PixelAt(g, 100, 50), 2);
  EXPECT_EQ(PixelAt(g, 199, 149), 2);
  EXPECT_EQ(PixelAt(g, 99, 50), 0);
  EXPECT_EQ(PixelAt(g, 200, 149), 0);
  EXPECT_EQ(g.GetPixel(0, 0), 2);  // GetPixel is viewport-relative too

  // Without clipping the viewport only moves the origin; the page still clips.
  g.ClearDevice();
  g.SetViewPort(100, 50, 199, 149, false);
  // Maps to page x -100..1100 and y -50..1050, which covers the whole page and runs past each
  // edge.
  g.Bar(-200, -100, 1000, 1000);
  EXPECT_EQ(CountNot(g, 0), 640 * 480);
}

TEST(GraphViewPort, InvalidViewPortIsRefused) {
  Graph g;
  g.InitGraph();
  g.SetViewPort(10, 10, 20, 20, true);
  g.MoveTo(3, 3);
  // In turn: x1 left of the page, x2 one past 639, y2 one past 479, and x1 greater than x2.
  for (const auto& r : {std::array{-1, 0, 10, 10}, std::array{0, 0, 640, 10}, std::array{0, 0, 10, 480},
                        std::array{20, 0, 10, 10}}) {
    // Asks for clip off, while the accepted viewport has it on. A refusal must therefore keep the
    // old flag, and must not reset the position to 0 as an accepted call does.
    g.SetViewPort(r[0], r[1], r[2], r[3], false);
    const ViewPortSettings v = g.GetViewSettings();
    EXPECT_EQ(v.x1, 10);
    EXPECT_EQ(v.x2, 20);
    EXPECT_TRUE(v.clip);
    EXPECT_EQ(g.GetX(), 3);
  }
}

TEST(GraphPosition, OnlyOutTextClearDeviceSetViewPortAndMoveToMoveIt) {
  Graph g;
  g.InitGraph();
  g.MoveTo(20, 30);
  g.Line(0, 0, 100, 100);
  g.Bar(0, 0, 5, 5);
  g.OutTextXY(50, 50, "abc"_cp);
  g.Circle(60, 60, 5);
  const Point tri[3] = {{10, 10}, {20, 10}, {15, 20}};
  g.FillPoly(3, tri);
  g.DrawPoly(3, tri);
  g.PutPixel(1, 1, 1);
  EXPECT_EQ(g.GetX(), 20);
  EXPECT_EQ(g.GetY(), 30);

  g.OutText("abcd"_cp);
  // Four characters of 8 pixels each advance x by 32; y stays.
  EXPECT_EQ(g.GetX(), 20 + 32);
  EXPECT_EQ(g.GetY(), 30);
  g.OutText(""_cp);
  EXPECT_EQ(g.GetX(), 52);

  g.SetViewPort(10, 10, 300, 300, true);
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
  // Moves off the origin first, since SetViewPort has just reset the position and ClearDevice
  // would otherwise have nothing to show.
  g.MoveTo(5, 5);
  g.ClearDevice();
  EXPECT_EQ(g.GetX(), 0);
  EXPECT_EQ(g.GetY(), 0);
}

TEST(GraphPosition, OutTextWritesAtThePositionInTheViewport) {
  Graph g;
  g.InitGraph();
  g.SetViewPort(100, 100, 300, 300, true);
  g.MoveTo(8, 0);
  g.OutText("█"_cp);  // a full block: all 64 pixels set
  // Lands at page x 116..123. Without the advance it would cover the first block, and the count
  // below would be 64 instead of 128.
  g.OutText("█"_cp);
  EXPECT_EQ(PixelAt(g, 108, 100), 15);
  EXPECT_EQ(PixelAt(g, 123, 107), 15);
  EXPECT_EQ(CountNot(g, 0), 128);
}

TEST(GraphClear, ClearDeviceFillsTheWholeActivePageWithTheBackground) {
  Graph g;
  g.SetGraphMode(VGAMed);
  g.SetFillStyle(SolidFill, 6);
  g.Bar(0, 0, 639, 349);
  g.SetViewPort(10, 10, 20, 20, true);  // the viewport does not limit it
  g.ClearDevice();
  EXPECT_EQ(CountNot(g, 0), 0);
  EXPECT_TRUE(testing::RowsBelowPageClear(g, 0));
}

TEST(GraphClear, ClearDeviceRemovesWhateverEachPrimitiveDrew) {
  // Rows: every drawing call, each in a clipping viewport, a viewport without
  // clipping (drawing beyond it), and with thick lines.
  const Point poly[5] = {{-30, -20}, {150, 5}, {90, 300}, {20, 120}, {-200, 40}};
  Picture image{30, 20, std::vector<uint8_t>(600, 9)};
  const std::function<void(Graph&)> draws[] = {
      [](Graph& g) {
        // With the viewport at (50, 40) this is page (47, 47), drawn only when clipping is off.
        // The second pixel, at (53, 47), is inside in each variant, so something is always drawn.
        g.PutPixel(-3, 7, 4);
        g.PutPixel(3, 7, 4);
      },
      [](Graph& g) { g.Line(-40, -30, 500, 90); },
      [](Graph& g) { g.Bar(-10, 5, 30, 400); },
      [](Graph& g) { g.Circle(0, 0, 40); },
      [&](Graph& g) { g.DrawPoly(5, poly); },
      [&](Graph& g) { g.FillPoly(5, poly); },
      [](Graph& g) { g.OutTextXY(-20, -3, "Ждите█"_cp); },
      [](Graph& g) {
        // Sets the position itself because ClearDevice resets it between the two runs. The text
        // starts at page x = 240, so the block at 256..263 lies past the viewport's edge at 250.
        g.MoveTo(190, 150);
        g.OutText("..█"_cp);
      },
      [&](Graph& g) { g.PutImage(-15, 150, image, NormalPut); },
  };
  for (int variant = 0; variant < 3; ++variant)
    for (size_t i = 0; i < std::size(draws); ++i) {
      SCOPED_TRACE(::testing::Message() << "variant " << variant << " draw " << i);
      Graph g;
      g.SetGraphMode(VGAMed);
      g.SetActivePage(1);
      g.SetFillStyle(SolidFill, 6);
      g.SetColor(13);
      if (variant == 2) g.SetLineStyle(SolidLn, 0xFFFF, ThickWidth);
      // Variant 0 clips with thin lines, 1 does not clip, and 2 clips with thick lines.
      g.SetViewPort(50, 40, 250, 200, variant != 1);
      draws[i](g);
      // Guards the check after it: a call that drew nothing would make the clear pass trivially.
      ASSERT_GT(CountNot(g, 0), 0);
      g.ClearDevice();
      ASSERT_EQ(CountNot(g, 0), 0);
      g.SetBkColor(3);  // a new background repaints the whole page
      g.ClearDevice();
      ASSERT_EQ(CountNot(g, 3), 0);
      // Draws again over background 3, where a clear that left old pixels behind or restored
      // colour 0 would show.
      draws[i](g);
      g.ClearDevice();
      ASSERT_EQ(CountNot(g, 3), 0);
      ASSERT_EQ(CountNot(g, 0, 0), 0);  // the other page never changed
    }
}

}  // namespace
}  // namespace grani
