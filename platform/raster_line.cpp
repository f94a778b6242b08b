// Filled boxes, Bresenham lines and polylines: clipped once up front, then
// written row by row (boxes) or pixel by pixel along the line with no tests.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/graph.h"
#include "platform/raster.h"
#include "platform/raster_reciprocal.h"

namespace grani::raster {

namespace {

// Coordinates reach the raster as int plus the viewport offset; the products
// of the clip set-up need more than 64 bits for such extremes.
using Wide = __int128;

int64_t FloorDiv(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  if (a % b != 0 && a < 0) --q;
  return int64_t(q);
}
int64_t CeilDiv(Wide a, Wide b) { return -FloorDiv(-a, b); }

// Writes `count` pixels from p on, one major step each, plus a minor step
// whenever the error term wraps; branch-free, as the wraps follow the slope
// and defeat prediction. The caller clips.
void Walk(uint8_t* p, int64_t count, ptrdiff_t majorStep, ptrdiff_t minorStep, int64_t error, int64_t errorStep,
          int64_t errorWrap, uint8_t colour) {
  *p = colour;
  for (int64_t n = 1; n < count; ++n) {
    error += errorStep;
    const bool wrap = error >= errorWrap;
    error -= wrap ? errorWrap : 0;
    p += majorStep + (wrap ? minorStep : 0);
    *p = colour;
  }
}

// The same walk with the minor offset as 32.32 fixed point, which leaves no
// chain from one pixel to the next but the running sum. The slope and the
// start are rounded up, so the sum never falls below the exact offset and
// exceeds it by less than (count + 1) / 2^32; that stays below the least gap
// to the next whole offset, 1 / (2 da), when da < 2^19 and count < 2^11: the
// floors, the pixels, are exact. The caller checks those bounds and clips.
void WalkFixed(uint8_t* p, int64_t count, ptrdiff_t majorStep, ptrdiff_t minorStep, int64_t error, int64_t db,
               int64_t da, uint8_t colour) {
  const uint64_t slope = ((uint64_t(db) << 32) + uint64_t(da) - 1) / uint64_t(da);
  uint64_t sum = ((uint64_t(error) << 32) + uint64_t(2 * da) - 1) / uint64_t(2 * da);
  for (int64_t n = 0; n < count; ++n, sum += slope) p[n * majorStep + ptrdiff_t(sum >> 32) * minorStep] = colour;
}

// A line wholly inside the clip box with both extents below kReciprocals
// is walked every step, 0..da from the end with the smaller major
// coordinate, its minor offsets in fixed point from the table of rounded-up
// reciprocals instead of a division. Level and upright lines and single
// points come out as walks with no minor step, the same pixels FillBox
// gives them. Steps go two at a time and the far end is written on its own,
// once more when da is odd, so the loop runs half as often.

// A steep line (dy the major axis), from its upper end `top` down to `end`,
// one pixel a row: the row's offset and the column's ride in one 32.32 sum,
// so a pixel's address is one shift from it. The column offset's slope
// db / da is rounded up from the 40-bit reciprocal, over by less than
// (1 + db / 2^8) / 2^32 a step, so by under 2^15 / 2^32 after fewer than
// 2^11 steps: still below the gap 1 / (2 da) >= 2^-12 from step i's offset
// i db / da + 1/2 to the next whole number, and the floors are exact. Going
// left, the column is -floor(u) = ceil(-u), taken as the floor of
// -u + 1 - 2^-32; the overestimate of u then lies on the side that rounds
// the same way. The sums stay far inside 64 bits: a surface holds fewer
// than 2^31 pixels.
inline __attribute__((always_inline)) void WalkDown(uint8_t* top, uint8_t* end, int32_t da, int32_t db, bool right,
                                                    ptrdiff_t width, uint8_t colour) {
  constexpr int kBits = 32;
  const int64_t slope = int64_t((uint64_t(db) * kReciprocal.of[da] + 0xFF) >> (kFractionBits - kBits));
  const int64_t step = (int64_t(width) << kBits) + (right ? slope : -slope);
  int64_t sum = right ? int64_t(1) << (kBits - 1) : (int64_t(1) << (kBits - 1)) - 1;
  // Each step adds a row and less than a column, so the sum grows, and is
  // the loop's only count: steps 0 .. da - 1 lie before `stop`.
  for (const int64_t stop = sum + da * step; sum < stop; sum += 2 * step) {
    top[sum >> kBits] = colour;
    top[(sum + step) >> kBits] = colour;
  }
  *end = colour;
}

// A shallow line (dx the major axis, dx >= dy), from its left end `left` to
// `end`, one column a step, its row offset in 24.40 fixed point: step i's
// offset i db / da + 1/2 is overestimated by less than
// i db / 2^40 <= 2^22 / 2^40, below the gap 1 / (2 da) >= 2^-12, for
// da, i < 2^11, so the floors, the pixels, are exact.
inline __attribute__((always_inline)) void WalkAcross(uint8_t* left, uint8_t* end, int32_t da, int32_t db,
                                                      ptrdiff_t rowStep, uint8_t colour) {
  const uint64_t slope = uint64_t(db) * kReciprocal.of[da], slope2 = 2 * slope;
  uint64_t even = uint64_t(1) << (kFractionBits - 1), odd = even + slope;
  // Steps 0 .. da - 1 lie before `stop`: the pointer is the loop's only
  // count.
  uint8_t* p = left;
  for (const uint8_t* const stop = p + da; p < stop; p += 2, even += slope2, odd += slope2) {
    p[ptrdiff_t(even >> kFractionBits) * rowStep] = colour;
    p[1 + ptrdiff_t(odd >> kFractionBits) * rowStep] = colour;
  }
  *end = colour;
}

// From the pixel `first` to the pixel `second`, dx and dy apart on a surface
// `width` bytes a row. Which end starts and which way the minor steps go
// are picked by selects: which way a face's edge runs is anyone's guess.
inline __attribute__((always_inline)) void WalkStepsInside(uint8_t* first, uint8_t* second, int32_t dx, int32_t dy,
                                                           ptrdiff_t width, uint8_t colour) {
  const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx < ady) {
    const bool down = dy > 0;
    WalkDown(down ? first : second, down ? second : first, ady, adx, (dx > 0) == down, width, colour);
  } else {
    const bool rightwards = dx > 0;
    WalkAcross(rightwards ? first : second, rightwards ? second : first, adx, ady,
               (dy > 0) == rightwards ? width : -width, colour);
  }
}

void WalkSegmentInside(const Surface& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
  WalkStepsInside(s.Row(int(y1)) + x1, s.Row(int(y2)) + x2, int32_t(x2 - x1), int32_t(y2 - y1), s.width, colour);
}

}  // namespace

bool FillBox(const Surface& s, const ClipBox& clip, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int left = int(std::max<int64_t>(x1, clip.x1)), right = int(std::min<int64_t>(x2, clip.x2));
  const int top = int(std::max<int64_t>(y1, clip.y1)), bottom = int(std::min<int64_t>(y2, clip.y2));
  if (left > right || top > bottom) return false;
  uint8_t* p = s.Row(top) + left;
  const size_t width = size_t(right - left + 1);
  if (width == size_t(s.width)) {
    std::memset(p, colour, width * size_t(bottom - top + 1));
  } else if (width == 1) {
    for (int y = top; y <= bottom; ++y, p += s.width) *p = colour;
  } else {
    for (int y = top; y <= bottom; ++y, p += s.width) std::memset(p, colour, width);
  }
  return true;
}

// The line is walked along its major axis a from the end with the smaller a,
// so both directions give the same pixels. Step i (0..da) is at minor offset
// k(i) = floor((2 i db + da) / (2 da)): the nearest minor coordinate, halves
// rounded away from the start. Clipping finds the first and last step inside
// the box from that formula, so the kept part is exactly the whole line's.
bool DrawLine(const Surface& s, const ClipBox& clip, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour) {
  const int64_t minX = std::min(x1, x2), maxX = std::max(x1, x2);
  const int64_t minY = std::min(y1, y2), maxY = std::max(y1, y2);
  if (maxX < clip.x1 || minX > clip.x2 || maxY < clip.y1 || minY > clip.y2) return false;
  if (y1 == y2 || x1 == x2) return FillBox(s, clip, x1, y1, x2, y2, colour);
  // A line wholly inside the box (the usual case: a face's edge) keeps every
  // step, 0..da from the end with the smaller major coordinate; a surface is
  // far smaller than the fixed-point walk's bounds.
  if (minX >= clip.x1 && maxX <= clip.x2 && minY >= clip.y1 && maxY <= clip.y2 && maxX - minX < kReciprocals &&
      maxY - minY < kReciprocals) {
    WalkSegmentInside(s, x1, y1, x2, y2, colour);
    return true;
  }

  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  int64_t a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;
  int64_t b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;
  if (a1 > a2) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int64_t da = a2 - a1, db = std::llabs(b2 - b1);
  const int sb = b2 > b1 ? 1 : -1;
  const int64_t aMin = xMajor ? clip.x1 : clip.y1, aMax = xMajor ? clip.x2 : clip.y2;
  const int64_t bMin = xMajor ? clip.y1 : clip.x1, bMax = xMajor ? clip.y2 : clip.x2;

  int64_t iLo = 0, iHi = da;
  if (a1 < aMin || a2 > aMax || !(b1 >= bMin && b1 <= bMax && b2 >= bMin && b2 <= bMax)) {
    iLo = std::max<int64_t>(0, aMin - a1);
    iHi = std::min<int64_t>(da, aMax - a1);
    // Minor offsets inside the box, then the steps that reach them.
    const int64_t kLo = std::max<int64_t>(0, sb > 0 ? bMin - b1 : b1 - bMax);
    const int64_t kHi = std::min<int64_t>(db, sb > 0 ? bMax - b1 : b1 - bMin);
    if (kLo > kHi) return false;
    if (kLo > 0) iLo = std::max(iLo, CeilDiv(Wide(2) * da * kLo - da, Wide(2) * db));
    if (kHi < db) iHi = std::min(iHi, FloorDiv(Wide(2) * da * (kHi + 1) - da - 1, Wide(2) * db));
    if (iLo > iHi) return false;
  }
  // The minor offset and error term at the first step kept (trivial when the
  // line starts inside, the usual case).
  int64_t k = 0, error = da;
  if (iLo > 0) {
    const Wide num = Wide(2) * iLo * db + da;
    k = FloorDiv(num, Wide(2) * da);
    error = int64_t(num - Wide(2) * da * k);
  }
  const int64_t a = a1 + iLo, b = b1 + sb * k;
  const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
  const ptrdiff_t majorStep = xMajor ? 1 : s.width;
  const ptrdiff_t minorStep = xMajor ? ptrdiff_t(sb) * s.width : sb;
  uint8_t* start = s.Row(int(y)) + x;
  const int64_t count = iHi - iLo + 1;
  if (da < (int64_t(1) << 19) && count < (int64_t(1) << 11))
    WalkFixed(start, count, majorStep, minorStep, error, db, da, colour);
  else
    Walk(start, count, majorStep, minorStep, error, 2 * db, 2 * da, colour);
  return true;
}

// Both coordinates of a point at once, as the low lanes of a vector: one
// minimum and one maximum a point. Each point's four bytes go straight into
// a register as one word; a vector assembled in memory from a store of its
// zeros and a narrower store of the point would be read back before either
// store could pass its bytes on, a stall at every point.
static_assert(sizeof(Point) == 4 && offsetof(Point, y) == 2, "a point is x then y, 16 bits each");
PointBox PointBox::Of(const Point* points, int count) {
  typedef int16_t Lanes __attribute__((vector_size(16)));
  typedef int32_t Words __attribute__((vector_size(16)));
  const auto load = [points](int i) {
    int32_t word;
    std::memcpy(&word, &points[i], sizeof word);
    return Lanes(Words{word, 0, 0, 0});
  };
  Lanes low = load(0), high = low;
  for (int i = 1; i < count; ++i) {
    const Lanes v = load(i);
    low = v < low ? v : low;
    high = v > high ? v : high;
  }
  return {low[0], low[1], high[0], high[1]};
}

// An outline wholly inside the clip box (a face's, the usual case) walks each
// segment with no clipping to set up; any other goes segment by segment
// through DrawLine. Both give DrawLine's pixels for every segment.
bool DrawPolyline(const Surface& s, const ClipBox& clip, const Point* points, int count, bool closed, int64_t ox,
                  int64_t oy, const PointBox& box, uint8_t colour) {
  if (count < 1) return false;
  const bool inside = box.minX + ox >= clip.x1 && box.maxX + ox <= clip.x2 && box.minY + oy >= clip.y1 &&
                      box.maxY + oy <= clip.y2 && box.maxX - box.minX < kReciprocals &&
                      box.maxY - box.minY < kReciprocals;
  const int segments = closed || count == 1 ? count : count - 1;
  if (inside) {
    // A segment of no length is a pixel that the segments on either side of
    // it write too; a single point is that pixel. So a closed outline whose
    // last point repeats its first (a face's) is drawn as an open one.
    // Each point's pixel is found once, from the offset's.
    const bool closing = closed && std::memcmp(&points[count - 1], &points[0], sizeof(Point)) != 0;
    const ptrdiff_t width = s.width;
    // The offset may lie off the page while every point stays on it, so the
    // address is formed from the whole sum, never from the offset alone.
    const ptrdiff_t base = ptrdiff_t(oy) * width + ptrdiff_t(ox);
    const auto at = [pixels = s.pixels, base, width](const Point& p) { return pixels + (base + p.y * width + p.x); };
    const Point* a = closing ? &points[count - 1] : &points[0];
    uint8_t* pa = at(*a);
    if (count == 1) *pa = colour;
    for (int i = closing ? 0 : 1; i < count; a = &points[i++]) {
      uint8_t* const pb = at(points[i]);
      WalkStepsInside(pa, pb, points[i].x - a->x, points[i].y - a->y, width, colour);
      pa = pb;
    }
    return true;
  }
  bool wrote = false;
  for (int i = 0; i < segments; ++i) {
    const Point& a = points[i];
    const Point& b = points[i + 1 < count ? i + 1 : 0];
    wrote |= DrawLine(s, clip, a.x + ox, a.y + oy, b.x + ox, b.y + oy, colour);
  }
  return wrote;
}

}  // namespace grani::raster
