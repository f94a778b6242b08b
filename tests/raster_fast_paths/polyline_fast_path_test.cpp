// Outlines wholly inside the clip box are walked segment by segment with no
// clipping to set up, and segments of no length are left to their
// neighbours; against DrawLine of every segment (and the single pixel of a
// one-point outline), open and closed, for random outlines with level,
// upright and repeated points, inside the clip box and across its edges.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graph.h"
#include "platform/raster.h"

namespace grani {
namespace {

constexpr int kW = 160, kH = 120;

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

}  // namespace
}  // namespace grani
