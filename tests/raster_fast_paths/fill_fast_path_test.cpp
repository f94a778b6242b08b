// Polygon interiors against a direct count: a pixel is filled when an odd
// number of edges cross its row at or left of its centre (the crossing
// rounded up, so a centre on an edge belongs to the polygon on its right).
// Random faces of 3..8 points take the edge-walk path, larger ones the
// row-by-row path; both must give the reference's pixels, in random clip
// boxes that cut them anywhere, with edges short and long. Polygons wholly
// inside the clip box have their own path, whose row writer depends on the
// polygon's width and how near it lies to the surface's right side.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "platform/graph.h"
#include "platform/raster.h"

namespace grani {
namespace {

constexpr int kW = 160, kH = 120;

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}

// The interior of the polygon (offset by ox, oy) inside the clip box.
std::vector<uint8_t> Reference(const std::vector<Point>& pts, int ox, int oy, const raster::ClipBox& clip) {
  std::vector<uint8_t> out(kW * kH, 0);
  const int n = int(pts.size());
  for (int y = clip.y1; y <= clip.y2; ++y)
    for (int x = clip.x1; x <= clip.x2; ++x) {
      int crossings = 0;
      for (int i = 0; i < n; ++i) {
        int64_t xa = pts[i].x + ox, ya = pts[i].y + oy;
        int64_t xb = pts[(i + 1) % n].x + ox, yb = pts[(i + 1) % n].y + oy;
        if (ya == yb) continue;
        if (ya > yb) std::swap(xa, xb), std::swap(ya, yb);
        if (y < ya || y >= yb) continue;
        const int64_t at = xa + CeilDiv((y - ya) * (xb - xa), yb - ya);
        crossings += at <= x;
      }
      if (crossings % 2) out[y * kW + x] = 1;
    }
  return out;
}

std::vector<uint8_t> Filled(raster::PolygonFill& fill, const std::vector<Point>& pts, int ox, int oy,
                            const raster::ClipBox& clip) {
  std::vector<uint8_t> out(kW * kH, 0);
  const raster::Surface s{out.data(), kW, kH};
  fill.Fill(s, clip, pts.data(), int(pts.size()), ox, oy, raster::PointBox::Of(pts.data(), int(pts.size())), 1);
  return out;
}

TEST(FillFastPath, RandomPolygonsMatchTheEvenOddCountOnBothPaths) {
  std::mt19937 rng(7);
  const auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  raster::PolygonFill fill;  // one object throughout, as Graph keeps it
  int mismatches = 0, edgeWalks = 0, rowWalks = 0;
  for (int round = 0; round < 3000 && mismatches < 5; ++round) {
    // Mostly small faces (convex and not, some with level edges and repeated
    // points), some with more edges than the edge walk takes.
    const int count = round % 4 == 3 ? pick(9, 14) : pick(3, 8);
    std::vector<Point> pts;
    // One round in ten far larger than the page: edges taller than the
    // fixed-point walk takes, stepped by their remainder instead.
    const int cx = pick(-20, kW + 20), cy = pick(-20, kH + 20), r = pick(1, round % 10 == 9 ? 3000 : 60);
    for (int i = 0; i < count; ++i) {
      Point p{int16_t(cx + pick(-r, r)), int16_t(cy + pick(-r, r))};
      if (i > 0 && rng() % 6 == 0) p.y = pts.back().y;  // a level edge
      if (i > 0 && rng() % 10 == 0) p = pts.back();     // a repeated point
      pts.push_back(p);
    }
    const int x1 = pick(0, kW - 1), y1 = pick(0, kH - 1);
    const raster::ClipBox clip = round % 3 == 0 ? raster::ClipBox{0, 0, kW - 1, kH - 1}
                                                : raster::ClipBox{x1, y1, pick(x1, kW - 1), pick(y1, kH - 1)};
    const int ox = pick(-5, 5), oy = pick(-5, 5);
    (count <= raster::PolygonFill::kEdgeWalkLimit ? edgeWalks : rowWalks)++;
    if (Filled(fill, pts, ox, oy, clip) != Reference(pts, ox, oy, clip)) {
      ++mismatches;
      ADD_FAILURE() << "round " << round << ": " << count << " points around (" << cx << ", " << cy << ")";
    }
  }
  EXPECT_GT(edgeWalks, 1000);
  EXPECT_GT(rowWalks, 500);
}

// Faces wholly inside the clip box: convex and concave, crossing
// themselves, with level edges, repeated points and no area, 1 to 60 pixels
// wide (every row writer), some against the surface's right side, offset
// like a viewport.
TEST(FillFastPath, PolygonsInsideTheClipBoxMatchTheEvenOddCount) {
  std::mt19937 rng(11);
  const auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  raster::PolygonFill fill;
  int mismatches = 0, nearRight = 0;
  for (int round = 0; round < 4000 && mismatches < 5; ++round) {
    const int count = pick(3, 9), w = pick(1, round % 4 == 0 ? 60 : 20), h = pick(1, 40);
    const int ox = pick(-5, 5), oy = pick(-5, 5);
    // The box's left column, at times so far right that a 16- or 32-byte
    // write from a span would leave the row.
    const int left = round % 3 == 0 ? kW - w - pick(0, 20) : pick(0, kW - w - 1);
    const int top = pick(0, kH - h - 1);
    nearRight += left + w + 32 > kW;
    std::vector<Point> pts;
    for (int i = 0; i < count; ++i) {
      Point p{int16_t(left - ox + pick(0, w - 1)), int16_t(top - oy + pick(0, h - 1))};
      if (i > 0 && rng() % 6 == 0) p.y = pts.back().y;  // a level edge
      if (i > 0 && rng() % 10 == 0) p = pts.back();     // a repeated point
      pts.push_back(p);
    }
    if (round % 5 == 0) pts.back() = pts.front();  // closed by repeating the first point
    const raster::PointBox b = raster::PointBox::Of(pts.data(), count);
    // A clip box that holds the polygon, at times exactly.
    const raster::ClipBox clip = round % 2 == 0 ? raster::ClipBox{b.minX + ox, b.minY + oy, b.maxX + ox, b.maxY + oy}
                                                : raster::ClipBox{0, 0, kW - 1, kH - 1};
    if (Filled(fill, pts, ox, oy, clip) != Reference(pts, ox, oy, clip)) {
      ++mismatches;
      ADD_FAILURE() << "round " << round << ": " << count << " points, box " << b.minX << ", " << b.minY << " - "
                    << b.maxX << ", " << b.maxY;
    }
  }
  EXPECT_GT(nearRight, 1000);
}

// Tall polygons after short ones (and the reverse) reuse the buffers kept
// between calls; a face one row high, and one spanning every row of the page.
TEST(FillFastPath, BuffersKeptBetweenCallsFitEveryHeight) {
  raster::PolygonFill fill;
  const raster::ClipBox all{0, 0, kW - 1, kH - 1};
  const std::vector<std::vector<Point>> faces = {
      {{10, 10}, {20, 10}, {20, 11}, {10, 11}},             // one row
      {{0, -50}, {kW - 1, -50}, {kW / 2, kH + 50}},         // every row, clipped at both ends
      {{5, 5}, {9, 5}, {7, 8}},                             // small again
      {{-300, 60}, {kW + 300, 20}, {kW + 300, 100}},        // far past both sides
      {{30, 0}, {31, 0}, {31, kH - 1}, {30, kH - 1}},       // one column, every row
  };
  for (size_t i = 0; i < faces.size(); ++i)
    EXPECT_EQ(Filled(fill, faces[i], 0, 0, all), Reference(faces[i], 0, 0, all)) << "face " << i;
}

// Every edge a face up to 130 pixels each way can have, in a right-angled
// triangle from (x0, 0) down its upright side to (x0, dy) and across to
// (x0 + dx, dy): row k holds the pixels from x0 up to, not including,
// x0 + ceil(k dx / dy), or from there up to x0 for dx < 0. Below 128 each
// way (the eight-row walk's bound) the worst rounding of its 22-bit sums
// comes up; from 128 on, the 40-bit walk's.
TEST(FillFastPath, EveryEdgeOfASmallFaceCrossesEachRowWhereItShould) {
  constexpr int kSide = 130, kWidth = 2 * kSide + 7, kHeight = kSide + 1, x0 = kSide + 3;
  std::vector<uint8_t> page(kWidth * kHeight, 0);
  const raster::Surface s{page.data(), kWidth, kHeight};
  const raster::ClipBox all{0, 0, kWidth - 1, kHeight - 1};
  raster::PolygonFill fill;
  int wrong = 0;
  for (int dy = 1; dy <= kSide && wrong < 5; ++dy)
    for (int dx = -kSide; dx <= kSide && wrong < 5; ++dx) {
      const Point pts[3] = {{int16_t(x0), 0}, {int16_t(x0), int16_t(dy)}, {int16_t(x0 + dx), int16_t(dy)}};
      fill.Fill(s, all, pts, 3, 0, 0, raster::PointBox::Of(pts, 3), 1);
      // Each expected pixel is checked and cleared; then nothing may be left.
      for (int k = 0; k < dy; ++k) {
        const int edge = x0 + int(CeilDiv(int64_t(k) * dx, dy));
        for (int x = std::min(x0, edge); x < std::max(x0, edge); ++x) {
          uint8_t& pixel = page[size_t(k * kWidth + x)];
          if (pixel != 1 && wrong++ < 5) ADD_FAILURE() << "dx " << dx << ", dy " << dy << ": row " << k << " lacks " << x;
          pixel = 0;
        }
      }
      // A misplaced crossing lands next to the edge: the face's box and two
      // columns either side.
      int stray = 0;
      for (int y = 0; y <= dy; ++y)
        for (int x = std::min(x0, x0 + dx) - 2; x <= std::max(x0, x0 + dx) + 2; ++x)
          stray += std::exchange(page[size_t(y * kWidth + x)], 0) != 0;
      if (stray != 0 && wrong++ < 5) ADD_FAILURE() << "dx " << dx << ", dy " << dy << ": pixels outside the face";
    }
}

}  // namespace
}  // namespace grani
