// Polygons and circles by pixel: FillPoly's interior and closed outline,
// DrawPoly's open one, fills that leave no gap along shared edges, polygons
// that must never write outside the page, and circles round on the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>
#include <vector>

#include "page_probe.h"
#include "platform/graph.h"

namespace grani {
namespace {

using testing::CountNot;
using testing::PixelAt;
using testing::PixelSet;
using testing::PixelsOf;

TEST(RasterPolygon, FillPolyFillsTheInteriorThenDrawsTheClosedOutline) {
  Graph g;
  g.InitGraph();
  g.SetFillStyle(SolidFill, 4);
  g.SetColor(15);
  const Point square[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  g.FillPoly(4, square);
  EXPECT_EQ(PixelsOf(g, 4).size(), 9u * 9u);    // 11..19 both ways
  EXPECT_EQ(PixelsOf(g, 15).size(), 4u * 10u);  // the four sides
  EXPECT_EQ(PixelAt(g, 15, 15), 4);
  EXPECT_EQ(PixelAt(g, 10, 20), 15);  // the closing side, last point to first
  EXPECT_EQ(PixelAt(g, 10, 15), 15);
  EXPECT_EQ(CountNot(g, 0), 11 * 11);
}

TEST(RasterPolygon, DrawPolyIsAnOpenPolyline) {
  Graph g;
  g.InitGraph();
  g.SetColor(2);
  const Point tri[3] = {{10, 10}, {40, 10}, {40, 30}};
  g.DrawPoly(3, tri);
  EXPECT_EQ(PixelsOf(g, 2).size(), 31u + 20u);  // the corner is shared
  EXPECT_EQ(PixelAt(g, 25, 20), 0);             // no line from the last point back
  EXPECT_EQ(PixelAt(g, 40, 30), 2);
  const Point closed[4] = {{10, 10}, {40, 10}, {40, 30}, {10, 10}};
  g.DrawPoly(4, closed);
  EXPECT_EQ(PixelAt(g, 25, 20), 2);
}

TEST(RasterPolygon, EvenOddInteriorOfASelfIntersectingPolygon) {
  Graph g;
  g.InitGraph();
  g.SetFillStyle(SolidFill, 9);
  g.SetColor(1);
  // A pentagram: its centre is crossed twice and stays unfilled.
  const Point star[5] = {{100, 10}, {160, 190}, {10, 75}, {190, 75}, {40, 190}};
  g.FillPoly(5, star);
  EXPECT_EQ(PixelAt(g, 100, 110), 0);
  EXPECT_EQ(PixelAt(g, 100, 40), 9);  // inside the top point
  // A bow tie: both halves filled, nothing beyond its box.
  g.ClearDevice();
  const Point bow[4] = {{300, 100}, {400, 200}, {400, 100}, {300, 200}};
  g.FillPoly(4, bow);
  EXPECT_EQ(PixelAt(g, 310, 150), 9);
  EXPECT_EQ(PixelAt(g, 390, 150), 9);
  EXPECT_EQ(PixelAt(g, 350, 110), 0);
  for (const auto& [x, y] : PixelsOf(g, 9)) {
    EXPECT_GE(x, 300);
    EXPECT_LE(x, 400);
    EXPECT_GE(y, 100);
    EXPECT_LE(y, 200);
  }
}

TEST(RasterPolygon, DegenerateAndHugePolygonsStayInsideTheClip) {
  // Rows: a point, two points, collinear points, a zero-area spike, a huge
  // triangle around the viewport, one with int16 extremes, a self-crossing
  // one far outside, and an empty polygon.
  struct Case {
    std::vector<Point> points;
  } cases[] = {{{{50, 50}}},
               {{{50, 50}, {90, 70}}},
               {{{0, 0}, {50, 50}, {100, 100}}},
               {{{60, 60}, {60, 60}, {60, 60}, {60, 60}}},
               {{{10, 10}, {300, 10}, {10, 10}}},
               {{{-30000, -30000}, {30000, -30000}, {0, 30000}}},
               {{{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}}},
               {{{32767, -32768}, {-32768, 32767}, {32767, 32767}, {-32768, -32768}}},
               {{{-32768, 200}, {32767, 201}, {-32768, 202}}},
               {{}}};
  for (int viewClip = 0; viewClip < 2; ++viewClip) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(::testing::Message() << "case " << i << " clip " << viewClip);
      Graph g;
      g.SetGraphMode(VGAMed);
      g.SetViewPort(100, 50, 400, 250, viewClip == 1);
      g.SetFillStyle(SolidFill, 3);
      g.SetColor(5);
      g.FillPoly(int(cases[i].points.size()), cases[i].points.data());
      for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
          if (viewClip && (x < 100 || x > 400 || y < 50 || y > 250)) {
            ASSERT_EQ(PixelAt(g, x, y), 0) << x << "," << y;
          }
      ASSERT_TRUE(testing::RowsBelowPageClear(g, 0));
      ASSERT_EQ(CountNot(g, 0, 1), 0);
    }
  }
  // The huge triangle covers the whole viewport with its interior.
  Graph g;
  g.InitGraph();
  g.SetViewPort(100, 50, 400, 250, true);
  g.SetFillStyle(SolidFill, 3);
  g.FillPoly(3, cases[5].points.data());
  EXPECT_EQ(PixelsOf(g, 3).size(), 301u * 201u);
}

// Exact orientation of c against the line a -> b, doubled coordinates so
// pixel centres stay whole.
int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}
bool InsideTriangle(const Point& a, const Point& b, const Point& c, int x, int y) {
  const int64_t d1 = Cross(a.x, a.y, b.x, b.y, x, y), d2 = Cross(b.x, b.y, c.x, c.y, x, y),
                d3 = Cross(c.x, c.y, a.x, a.y, x, y);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

TEST(RasterPolygon, PolygonsSharingAnEdgeLeaveNoGap) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-60, 700);
  int convexQuads = 0;
  for (int round = 0; round < 400; ++round) {
    const Point a{int16_t(coord(rng)), int16_t(coord(rng))}, b{int16_t(coord(rng)), int16_t(coord(rng))},
        c{int16_t(coord(rng)), int16_t(coord(rng))}, d{int16_t(coord(rng)), int16_t(coord(rng))};
    // Two triangles sharing a -> c, each filled and outlined in colour 1.
    Graph g;
    g.InitGraph();
    g.SetFillStyle(SolidFill, 1);
    g.SetColor(1);
    const Point t1[3] = {a, b, c}, t2[3] = {a, c, d};
    g.FillPoly(3, t1);
    g.FillPoly(3, t2);
    // Every pixel whose centre lies in either triangle, edges included, is set.
    const auto [minX, maxX] = std::minmax({a.x, b.x, c.x, d.x});
    const auto [minY, maxY] = std::minmax({a.y, b.y, c.y, d.y});
    for (int y = std::max<int>(minY, 0); y <= std::min<int>(maxY, 479); ++y)
      for (int x = std::max<int>(minX, 0); x <= std::min<int>(maxX, 639); ++x)
        if (InsideTriangle(a, b, c, x, y) || InsideTriangle(a, c, d, x, y)) {
          ASSERT_EQ(PixelAt(g, x, y), 1) << "round " << round << " at " << x << "," << y;
        }

    // When a b c d is convex, the whole quadrilateral draws no pixel that its
    // two halves miss: the fill rule splits the interior exactly.
    const bool convex = [&] {
      const Point q[4] = {a, b, c, d};
      int sign = 0;
      for (int i = 0; i < 4; ++i) {
        const Point &p0 = q[i], &p1 = q[(i + 1) % 4], &p2 = q[(i + 2) % 4];
        const int64_t z = Cross(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
        if (z == 0) return false;
        if (sign == 0) sign = z > 0 ? 1 : -1;
        if ((z > 0 ? 1 : -1) != sign) return false;
      }
      return true;
    }();
    if (!convex) continue;
    ++convexQuads;
    Graph whole;
    whole.InitGraph();
    whole.SetFillStyle(SolidFill, 1);
    whole.SetColor(1);
    const Point quad[4] = {a, b, c, d};
    whole.FillPoly(4, quad);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (PixelAt(whole, x, y) == 1) {
          ASSERT_EQ(PixelAt(g, x, y), 1) << "round " << round << " at " << x << "," << y;
        }
  }
  EXPECT_GT(convexQuads, 20);
}

// The page pixels of colour 15, and whether a 4-connected walk from the
// centre stays inside the outline (no gap lets it out).
bool EnclosesCentre(const Graph& g, int cx, int cy, int rx, int ry) {
  std::vector<uint8_t> seen(640 * 480, 0);
  std::queue<std::pair<int, int>> todo;
  todo.push({cx, cy});
  seen[cy * 640 + cx] = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop();
    if (std::abs(x - cx) > rx || std::abs(y - cy) > ry) return false;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (seen[ny * 640 + nx] || PixelAt(g, nx, ny) == 15) continue;
      seen[ny * 640 + nx] = 1;
      todo.push({nx, ny});
    }
  }
  return true;
}

TEST(RasterCircle, RoundAndClosedInBothModes) {
  for (int mode : {VGAHi, VGAMed}) {
    for (int r = 1; r <= 150; ++r) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " radius " << r);
      Graph g;
      g.SetGraphMode(int16_t(mode));
      const int cx = 320, cy = mode == VGAHi ? 240 : 175;
      g.Circle(cx, cy, r);
      const int ry = mode == VGAHi ? r : int(std::lround(r * 350.0 / 480.0));
      const PixelSet drawn = PixelsOf(g, 15);
      // The extremes lie on the axes: r across, r (or r scaled to the
      // taller pixels of 640 x 350) up and down.
      for (const auto& [x, y] : {std::pair{cx + r, cy}, {cx - r, cy}, {cx, cy + ry}, {cx, cy - ry}})
        ASSERT_TRUE(drawn.count({x, y})) << x << "," << y;
      int minX = 640, maxX = 0, minY = 480, maxY = 0;
      for (const auto& [x, y] : drawn) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        // Mirror images about both axes (and the diagonals of a circle).
        ASSERT_TRUE(drawn.count({2 * cx - x, y}));
        ASSERT_TRUE(drawn.count({x, 2 * cy - y}));
        if (mode == VGAHi) {
          ASSERT_TRUE(drawn.count({cx + (y - cy), cy + (x - cx)}));
        }
        // Within a pixel of the ideal outline.
        const double nx = double(x - cx) / r, ny = double(y - cy) / ry;
        const double dist = std::hypot(nx, ny);
        ASSERT_NEAR(dist, 1.0, 1.0 / std::min(r, ry) + 1e-9);
      }
      ASSERT_EQ(maxX - minX, 2 * r);
      ASSERT_EQ(maxY - minY, 2 * ry);
      ASSERT_TRUE(EnclosesCentre(g, cx, cy, r, ry));
    }
  }
}

TEST(RasterCircle, FlatEllipsesReachTheirEnds) {
  for (int rx = 1; rx <= 60; ++rx)
    for (int ry = 1; ry <= 60; ++ry) {
      SCOPED_TRACE(::testing::Message() << rx << " x " << ry);
      Graph g;
      g.InitGraph();
      std::vector<uint8_t> page(640 * 480, 0);
      const raster::Surface s{page.data(), 640, 480};
      raster::DrawEllipse(s, raster::ClipBox{0, 0, 639, 479}, 320, 240, rx, ry, 15);
      g.PutImage(0, 0, Picture{640, 480, page}, NormalPut);
      ASSERT_EQ(PixelAt(g, 320 + rx, 240), 15);
      ASSERT_EQ(PixelAt(g, 320, 240 - ry), 15);
      ASSERT_EQ(PixelAt(g, 320 + rx + 1, 240), 0);
      ASSERT_TRUE(EnclosesCentre(g, 320, 240, rx, ry));
    }
}

TEST(RasterCircle, SeenRoundOnTheDisplay) {
  // The displayed height of 640 x 350 rows is 480/350 of theirs.
  Graph g;
  g.SetGraphMode(VGAMed);
  g.Circle(320, 175, 100);
  const PixelSet drawn = PixelsOf(g, 15);
  const auto [lo, hi] = std::minmax_element(drawn.begin(), drawn.end(),
                                            [](const auto& p, const auto& q) { return p.second < q.second; });
  const double shownHeight = (hi->second - lo->second + 1) * 480.0 / 350.0;
  EXPECT_NEAR(shownHeight, 201.0, 2.0);
}

TEST(RasterCircle, ClippedByTheViewportAndThePage) {
  Graph g;
  g.InitGraph();
  g.SetViewPort(100, 100, 200, 200, true);
  g.Circle(0, 0, 30);  // centred on the viewport's corner
  Graph whole;
  whole.InitGraph();
  whole.Circle(100, 100, 30);
  PixelSet want;
  for (const auto& [x, y] : PixelsOf(whole, 15))
    if (x >= 100 && y >= 100) want.insert({x, y});
  EXPECT_EQ(PixelsOf(g, 15), want);

  g.SetViewPort(0, 0, 639, 479, false);
  g.ClearDevice();
  g.Circle(5, 5, 60000);  // far beyond the page: nothing to draw, no hang
  g.Circle(320, 240, 0);
  EXPECT_EQ(PixelsOf(g, 15), (PixelSet{{320, 240}}));
  g.Circle(10, 10, -3);
  EXPECT_EQ(CountNot(g, 0), 1);
}

}  // namespace
}  // namespace grani
