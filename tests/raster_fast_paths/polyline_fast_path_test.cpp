// Outlines wholly inside the clip box are walked segment by segment with no
// clipping to set up, and segments of no length are left to their
// neighbours; against DrawLine of every segment (and the single pixel of a
// one-point outline), open and closed, for random outlines with level,
// upright and repeated points, inside the clip box and across its edges.
// The walk inside the clip box, which DrawLine shares, is checked against
// the line's own formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/graph.h"
#include "platform/raster.h"

namespace grani {
namespace {

constexpr int kW = 160, kH = 120;

// The line's pixels from its formula: step i (0..da) along the major axis
// from the end with the smaller major coordinate, at minor offset
// floor((2 i db + da) / (2 da)) towards the other end.
void IdealSegment(std::vector<uint8_t>& page, int x1, int y1, int x2, int y2, uint8_t colour) {
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  int a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1, a2 = xMajor ? x2 : y2, b2 = xMajor ? y2 : x2;
  if (a1 > a2) std::swap(a1, a2), std::swap(b1, b2);
  const int da = a2 - a1, db = std::abs(b2 - b1), sb = b2 >= b1 ? 1 : -1;
  for (int i = 0; i <= da; ++i) {
    const int k = da == 0 ? 0 : (2 * i * db + da) / (2 * da);
    const int a = a1 + i, b = b1 + sb * k;
    page[size_t((xMajor ? b : a) * kW + (xMajor ? a : b))] = colour;
  }
}

// Faces' outlines wholly inside the clip box, closed by repeating the first
// point or not, with segments of every direction and of lengths 0 to 150,
// against their segments drawn from the formula.
TEST(PolylineFastPath, OutlinesInsideTheClipBoxMatchTheLinesFormula) {
  std::mt19937 rng(5);
  const auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  const raster::ClipBox all{0, 0, kW - 1, kH - 1};
  for (int round = 0; round < 3000; ++round) {
    const int count = pick(1, 6), r = round % 10 == 0 ? 150 : pick(0, 20);
    const int cx = pick(0, kW - 1), cy = pick(0, kH - 1);
    std::vector<Point> pts;
    for (int i = 0; i < count; ++i) {
      Point p{int16_t(std::clamp(cx + pick(-r, r), 0, kW - 1)), int16_t(std::clamp(cy + pick(-r, r), 0, kH - 1))};
      if (i > 0 && rng() % 6 == 0) p.y = pts.back().y;  // level
      if (i > 0 && rng() % 6 == 0) p.x = pts.back().x;  // upright
      pts.push_back(p);
    }
    if (round % 2 == 0) pts.push_back(pts.front());  // a face's closing point
    const int n = int(pts.size());
    std::vector<uint8_t> fast(kW * kH, 0), ideal(kW * kH, 0);
    const raster::Surface fs{fast.data(), kW, kH};
    // Offset like a viewport, the points moved back by as much.
    const int ox = pick(-3, 3), oy = pick(-3, 3);
    std::vector<Point> shifted;
    for (const Point& p : pts) shifted.push_back({int16_t(p.x - ox), int16_t(p.y - oy)});
    const bool closed = round % 3 == 0;
    EXPECT_TRUE(raster::DrawPolyline(fs, all, shifted.data(), n, closed, ox, oy,
                                     raster::PointBox::Of(shifted.data(), n), 5));
    for (int i = 0; i < (closed || n == 1 ? n : n - 1); ++i) {
      const Point& a = pts[size_t(i)];
      const Point& b = pts[size_t(i + 1 < n ? i + 1 : 0)];
      IdealSegment(ideal, a.x, a.y, b.x, b.y, 5);
    }
    ASSERT_EQ(fast, ideal) << "round " << round << ": " << n << " points, closed " << closed;
  }
}

TEST(PolylineFastPath, OutlinesMatchTheirSegmentsDrawnOneByOne) {
  std::mt19937 rng(13);
  const auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
  for (int round = 0; round < 4000; ++round) {
    const int count = pick(1, 7);
    const bool closed = round % 2 == 0;
    const int cx = pick(0, kW - 1), cy = pick(0, kH - 1), r = pick(0, round % 5 == 0 ? 200 : 30);
    std::vector<Point> pts;
    for (int i = 0; i < count; ++i) {
      Point p{int16_t(cx + pick(-r, r)), int16_t(cy + pick(-r, r))};
      if (i > 0 && rng() % 5 == 0) p.y = pts.back().y;  // level
      if (i > 0 && rng() % 5 == 0) p.x = pts.back().x;  // upright
      if (i > 0 && rng() % 4 == 0) p = pts.back();      // repeated
      pts.push_back(p);
    }
    if (round % 3 == 0) pts.back() = pts.front();  // closed by repeating the first point
    const int x1 = pick(0, kW / 2), y1 = pick(0, kH / 2);
    const raster::ClipBox clip = round % 4 == 0 ? raster::ClipBox{x1, y1, pick(x1, kW - 1), pick(y1, kH - 1)}
                                                : raster::ClipBox{0, 0, kW - 1, kH - 1};
    const int ox = pick(-3, 3), oy = pick(-3, 3);

    std::vector<uint8_t> fast(kW * kH, 0), plain(kW * kH, 0);
    const raster::Surface fs{fast.data(), kW, kH}, ps{plain.data(), kW, kH};
    const bool wroteFast = raster::DrawPolyline(fs, clip, pts.data(), count, closed, ox, oy,
                                                raster::PointBox::Of(pts.data(), count), 5);
    bool wrotePlain = false;
    const int segments = closed || count == 1 ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
      const Point& a = pts[size_t(i)];
      const Point& b = pts[size_t(i + 1 < count ? i + 1 : 0)];
      wrotePlain |= raster::DrawLine(ps, clip, a.x + ox, a.y + oy, b.x + ox, b.y + oy, 5);
    }
    ASSERT_EQ(fast, plain) << "round " << round << ": " << count << " points, closed " << closed;
    ASSERT_EQ(wroteFast, wrotePlain) << "round " << round;
  }
}

// The walk inside the clip box at its length limit and below it (a power of
// two among them, whose slopes have no rounding to hide behind), for every
// slope: steep and shallow, leaning either way, drawn from either end (odd
// slopes from the far one). Each
// pixel of the formula is checked and cleared as it is found; then nothing
// may be left on the page.
TEST(PolylineFastPath, LongLinesOfEverySlopeMatchTheFormula) {
  constexpr int kLongest = 2047, kWidth = 2 * kLongest + 1, kHeight = 2 * kLongest + 1, c = kLongest;
  std::vector<uint8_t> page(size_t(kWidth) * kHeight, 0);
  const raster::Surface s{page.data(), kWidth, kHeight};
  const raster::ClipBox all{0, 0, kWidth - 1, kHeight - 1};
  int wrong = 0;
  for (const int da : {kLongest, 1366, 1024, 641})
    for (const bool steep : {true, false})
      for (const int lean : {1, -1}) {
          for (int db = 0; db <= da && wrong < 5; ++db) {
            // From the centre along the major axis, leaning one way.
            const int x2 = steep ? c + lean * db : c + da, y2 = steep ? c + da : c + lean * db;
            const bool reversed = db % 2 == 1;
            if (reversed)
              raster::DrawLine(s, all, x2, y2, c, c, 1);
            else
              raster::DrawLine(s, all, c, c, x2, y2, 1);
            for (int i = 0; i <= da; ++i) {
              const int k = (2 * i * db + da) / (2 * da);
              const int x = steep ? c + lean * k : c + i, y = steep ? c + i : c + lean * k;
              uint8_t& pixel = page[size_t(y) * kWidth + size_t(x)];
              if (pixel != 1 && wrong++ < 5)
                ADD_FAILURE() << "da " << da << ", db " << db << (steep ? ", steep" : ", shallow") << ", lean " << lean
                              << (reversed ? ", reversed" : "") << ": step " << i << " missing";
              pixel = 0;
            }
          }
          EXPECT_EQ(std::count(page.begin(), page.end(), 1), 0)
              << "da " << da << (steep ? ", steep" : ", shallow") << ", lean " << lean << ": pixels off the line";
          std::fill(page.begin(), page.end(), 0);
        }
}

}  // namespace
}  // namespace grani
