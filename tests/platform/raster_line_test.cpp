// Lines and bars by pixel: both ends included, the nearest pixel on the
// minor axis at every step, the same pixels whatever part a clip keeps, and
// nothing outside the viewport or the page.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>

#include "page_probe.h"
#include "platform/graph.h"

namespace grani {
namespace {

using testing::CountNot;
using testing::PixelAt;
using testing::PixelSet;
using testing::PixelsOf;

// The ideal line's pixels, from its definition: one pixel per step along the
// longer axis, at the nearest whole coordinate on the other (halves rounded
// away from the end with the smaller major coordinate). Only pixels inside
// (x1c, y1c)-(x2c, y2c) are kept.
PixelSet IdealLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int x1c, int y1c, int x2c, int y2c) {
  PixelSet out;
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  if ((xMajor && x1 > x2) || (!xMajor && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int64_t da = xMajor ? x2 - x1 : y2 - y1, db = xMajor ? y2 - y1 : x2 - x1;
  for (int64_t i = 0; i <= da; ++i) {
    const double exact = da == 0 ? 0.0 : double(i) * double(std::llabs(db)) / double(da);
    const int64_t k = int64_t(std::floor(exact + 0.5)) * (db < 0 ? -1 : 1);
    const int64_t x = xMajor ? x1 + i : x1 + k, y = xMajor ? y1 + k : y1 + i;
    if (x >= x1c && x <= x2c && y >= y1c && y <= y2c) out.insert({int(x), int(y)});
  }
  return out;
}

TEST(RasterLine, MatchesTheIdealLineInEveryOctantWithBothEnds) {
  // Rows: the eight octants, the axes, exact diagonals, a point, and slopes
  // whose steps land on exact halves.
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 10, 30, 17},  {10, 10, 17, 30},  {30, 10, 10, 17},  {17, 10, 10, 30},
               {10, 30, 30, 23},  {10, 30, 17, 10},  {30, 30, 10, 23},  {17, 30, 10, 10},
               {5, 40, 60, 40},   {60, 5, 60, 45},   {0, 0, 50, 50},    {50, 0, 0, 50},
               {100, 100, 100, 100}, {10, 10, 14, 12}, {10, 10, 12, 14}, {0, 479, 639, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Graph g;
    g.InitGraph();
    g.SetColor(5);
    g.Line(c.x1, c.y1, c.x2, c.y2);
    const PixelSet drawn = PixelsOf(g, 5);
    EXPECT_EQ(drawn, IdealLine(c.x1, c.y1, c.x2, c.y2, 0, 0, 639, 479));
    EXPECT_EQ(int(drawn.size()), std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1);
    EXPECT_TRUE(drawn.count({c.x1, c.y1}));
    EXPECT_TRUE(drawn.count({c.x2, c.y2}));
    // The reverse direction draws the same pixels.
    g.ClearDevice();
    g.Line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(PixelsOf(g, 5), drawn);
  }
}

TEST(RasterLine, ClippingKeepsExactlyTheWholeLinesPixels) {
  // A viewport well inside the page; lines across each edge and corner, lines
  // entirely outside, and lines with far-off ends.
  const int vx1 = 100, vy1 = 80, vx2 = 300, vy2 = 200;
  struct Case {
    int x1, y1, x2, y2;  // viewport coordinates
  } cases[] = {{-30, 50, 50, 60},     {150, 40, 250, 70},   {30, -20, 60, 90},     {70, 100, 120, 150},
               {-50, -40, 30, 20},    {180, 100, 260, 150}, {-10, 130, 40, 90},    {190, -5, 230, 10},
               {-100, -100, 400, 300}, {-500, 60, 900, 61}, {50, -900, 51, 800},  {-20, -20, -5, 300},
               {210, 0, 260, 100},    {-32768, -32768, 32767, 32767}, {-32768, 32767, 32767, -32768},
               {-1000000, 3, 1000000, 117}, {0, 0, 200, 120}, {200, 0, 0, 120},
               // Steps that fall on an exact half right at an edge: leaving
               // through the bottom, top, left and right, and entering.
               {10, 120, 14, 121}, {10, 0, 14, -1}, {0, 10, -1, 14}, {200, 10, 201, 14},
               {10, 121, 14, 120}, {-1, 10, 0, 14}, {14, 121, 10, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Graph g;
    g.InitGraph();
    g.SetColor(12);
    g.SetViewPort(vx1, vy1, vx2, vy2, true);
    g.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelsOf(g, 12), IdealLine(int64_t(c.x1) + vx1, int64_t(c.y1) + vy1, int64_t(c.x2) + vx1,
                                         int64_t(c.y2) + vy1, vx1, vy1, vx2, vy2));
  }
}

TEST(RasterLine, RandomLinesThroughRandomViewportsMatchTheIdealLine) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-1500, 2000), vx(0, 639), vy(0, 349);
  Graph g;
  g.SetGraphMode(VGAMed);
  for (int round = 0; round < 300; ++round) {
    int x1 = vx(rng), x2 = vx(rng), y1 = vy(rng), y2 = vy(rng);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const bool clip = round % 4 != 0;
    g.ClearDevice();
    g.SetViewPort(x1, y1, x2, y2, clip);
    const int ax = coord(rng), ay = coord(rng), bx = coord(rng), by = coord(rng);
    g.SetColor(1 + round % 15);
    g.Line(ax, ay, bx, by);
    const PixelSet want = clip ? IdealLine(ax + x1, ay + y1, bx + x1, by + y1, x1, y1, x2, y2)
                               : IdealLine(ax + x1, ay + y1, bx + x1, by + y1, 0, 0, 639, 349);
    ASSERT_EQ(PixelsOf(g, uint8_t(1 + round % 15)), want) << ax << "," << ay << " - " << bx << "," << by;
    ASSERT_TRUE(testing::RowsBelowPageClear(g, 0));
  }
}

TEST(RasterLine, ExtremeCoordinatesAreClippedWithoutOverflow) {
  Graph g;
  g.InitGraph();
  g.SetColor(3);
  g.Line(INT_MIN + 1000, 5, INT_MAX - 1000, 5);
  EXPECT_EQ(CountNot(g, 0), 640);
  g.ClearDevice();
  g.Line(-1000000000, -1000000000, 1000000000, 1000000000);
  const PixelSet diagonal = PixelsOf(g, 3);
  EXPECT_EQ(diagonal.size(), 480u);
  for (const auto& [x, y] : diagonal) EXPECT_EQ(x, y);
  g.ClearDevice();
  g.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX - 7);  // nearly diagonal, far beyond
  EXPECT_LE(CountNot(g, 0), 480);
}

TEST(RasterLine, ThickLinesAreThreePixelsAcrossTheMajorAxis) {
  Graph g;
  g.InitGraph();
  g.SetLineStyle(SolidLn, 0xFFFF, ThickWidth);
  g.Line(10, 10, 20, 10);
  EXPECT_EQ(CountNot(g, 0), 33);
  EXPECT_EQ(PixelAt(g, 10, 9), 15);
  EXPECT_EQ(PixelAt(g, 20, 11), 15);
  g.ClearDevice();
  g.Line(50, 10, 52, 30);
  EXPECT_EQ(CountNot(g, 0), 63);
  EXPECT_EQ(PixelAt(g, 49, 10), 15);
  EXPECT_EQ(PixelAt(g, 53, 30), 15);
}

TEST(RasterBar, FilledWithCornersAndNoOutline) {
  Graph g;
  g.InitGraph();
  g.SetColor(14);  // the current colour plays no part
  g.SetFillStyle(SolidFill, 4);
  g.Bar(10, 20, 30, 25);
  EXPECT_EQ(PixelsOf(g, 4).size(), 21u * 6u);
  EXPECT_EQ(CountNot(g, 0), 21 * 6);
  for (const auto& [x, y] : {std::pair{10, 20}, {30, 20}, {10, 25}, {30, 25}}) EXPECT_EQ(PixelAt(g, x, y), 4);
  EXPECT_EQ(PixelAt(g, 9, 20), 0);
  EXPECT_EQ(PixelAt(g, 31, 25), 0);
  EXPECT_EQ(PixelAt(g, 10, 26), 0);

  g.ClearDevice();
  g.Bar(30, 25, 10, 20);  // corners in either order
  EXPECT_EQ(PixelsOf(g, 4).size(), 21u * 6u);

  g.SetBkColor(0);
  g.SetFillStyle(EmptyFill, 4);  // the empty pattern paints the background
  g.Bar(0, 0, 639, 479);
  EXPECT_EQ(CountNot(g, 0), 0);
}

TEST(RasterBar, ClippedAtEachViewportEdgeAndThePage) {
  // Rows: beyond the left, top, right, bottom edge, all four, entirely outside.
  struct Case {
    int x1, y1, x2, y2;
    int left, top, right, bottom;  // expected page rectangle, left > right if empty
  } cases[] = {{-5, 10, 5, 20, 200, 110, 205, 120},     {10, -5, 20, 5, 210, 100, 220, 105},
               {90, 10, 120, 20, 290, 110, 300, 120},   {10, 40, 20, 90, 210, 140, 220, 150},
               {-99, -99, 999, 999, 200, 100, 300, 150}, {101, 10, 120, 20, 1, 0, 0, 0},
               {-32768, -32768, 32767, 32767, 200, 100, 300, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    Graph g;
    g.InitGraph();
    g.SetFillStyle(SolidFill, 6);
    g.SetViewPort(200, 100, 300, 150, true);
    g.Bar(c.x1, c.y1, c.x2, c.y2);
    PixelSet want;
    for (int y = c.top; y <= c.bottom; ++y)
      for (int x = c.left; x <= c.right; ++x) want.insert({x, y});
    EXPECT_EQ(PixelsOf(g, 6), want);
  }
  // The right end of the screen: a bar one past the last column.
  Graph g;
  g.InitGraph();
  g.SetFillStyle(SolidFill, 7);
  g.Bar(601, 229, 641, 306);
  EXPECT_EQ(PixelsOf(g, 7).size(), 39u * 78u);
}

}  // namespace
}  // namespace grani
