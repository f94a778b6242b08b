// Polygon interiors: a scanline fill over the clip box's rows, each edge
// stepping its exact crossing (whole part and remainder) from row to row.
// A y-monotone polygon wholly inside the clip box (a face, the usual case)
// walks its edges straight from its points into two crossings a row. Other
// small polygons are walked edge by edge into per-row crossing lists, then
// each row is filled from its own list; large ones row by row over all
// their edges.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/graph.h"
#include "platform/raster.h"
#include "platform/raster_reciprocal.h"
#include "platform/raster_runs.h"

namespace grani::raster {

namespace {

int32_t FloorDiv(int64_t a, int32_t b) {  // b > 0
  int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return int32_t(q);
}
// floor(a / b), b > 0: a small face's edges by a multiplication.
int32_t EdgeQuotient(int32_t a, int32_t b) {
  if (b < kReciprocals && a > -(1 << 19) && a < (1 << 19)) {
    // floor(a / b) = -floor((b - 1 - a) / b) for a < 0; selected, not
    // branched on, as an edge's direction is anyone's guess.
    const bool negative = a < 0;
    const int32_t q = SmallQuotient(negative ? b - 1 - a : a, b);
    return negative ? -q : q;
  }
  int32_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

void SortSmall(int32_t* v, int n) {
  if (n > 16) {
    std::sort(v, v + n);
    return;
  }
  for (int i = 1; i < n; ++i) {
    const int32_t key = v[i];
    int j = i - 1;
    for (; j >= 0 && v[j] > key; --j) v[j + 1] = v[j];
    v[j + 1] = key;
  }
}

// Writes the pixel column of an edge's crossing at each of its rows, to
// out, out + stride, ..., from the crossing x + rem / dy at its first row.
// In 24.40 fixed point from the reciprocal table the rows are independent of
// each other, with no remainder to carry from one to the next: row k's column is x + floor(u_k) with u_k = (rem + dy - 1 +
// k dx) / dy. The start and the slope are rounded up (the slope by the
// table's rounded-up reciprocal when dx >= 0, by the rounded-down one when
// dx < 0), so the estimate never falls below u_k and exceeds it by less
// than (2 dy + k |dx|) / 2^40 < dy (2 + 2^16) / 2^40, as the points' 16-bit
// coordinates keep |dx| < 2^16 and k < dy; for dy < 2^11 that is below the
// least gap from u_k to the next whole number, 1 / dy, so the floor is
// exact.
inline void WalkFixed(int32_t x, int32_t rem, int64_t dx, int32_t dy, int32_t rows, int32_t* out, size_t stride) {
  const uint64_t up = kReciprocal.of[dy];
  const int64_t slope = dx * int64_t(up - uint64_t(dx < 0 && (dy & (dy - 1)) != 0));
  int64_t u = int64_t(rem + dy - 1) * int64_t(up);
  for (int32_t k = 0; k < rows; ++k, out += stride, u += slope) *out = x + int32_t(u >> kFractionBits);
}

// The same columns from the edge's start (rem = 0) to out[0 .. dy - 1], four
// rows a step in two vectors of two 64-bit sums; it may write up to three
// columns more. The sums carry a bias of 2^52, a whole number of pixels, so
// that they stay positive (|u| < 2^51 on a page, the overshoot rows
// included) and a logical shift floors them.
inline void WalkFixed4(int32_t x, int32_t dx, int32_t dy, int32_t* out) {
  typedef uint64_t Sums __attribute__((vector_size(16)));
  typedef int32_t Columns __attribute__((vector_size(16)));
  constexpr int kBiasBits = 52;
  const uint64_t up = kReciprocal.of[dy];
  const uint64_t slope = uint64_t(int64_t(dx) * int64_t(up - uint64_t(dx < 0 && (dy & (dy - 1)) != 0)));
  const uint64_t start = uint64_t(int64_t(dy - 1) * int64_t(up)) + (uint64_t(1) << kBiasBits);
  Sums even = Sums{start, start + slope};
  const Sums two = Sums{} + 2 * slope, step = two + two;
  Sums odd = even + two;
  const Columns base = Columns{} + (x - (int32_t(1) << (kBiasBits - kFractionBits)));
  for (int32_t k = 0; k < dy; k += 4, out += 4, even += step, odd += step) {
    const Columns low = Columns(even >> kFractionBits), high = Columns(odd >> kFractionBits);
    const Columns columns = __builtin_shufflevector(low, high, 0, 2, 4, 6) + base;
    std::memcpy(out, &columns, sizeof columns);
  }
}

// The same for an edge of a face less than kSmallFace pixels each way, x
// counted from the face's left column, in 10.22 fixed point: eight rows a
// step in 32-bit lanes, with no shuffle; it may write up to seven columns
// more. The rounded-up reciprocal of the 40-bit table brought to 22 bits
// (and the rounded-down one for dx < 0) is within one unit of 2^22 / dy, so
// row k's sum exceeds u_k by less than (dy - 1 + k |dx|) / 2^22; for the
// rows that count (k < dy < 128, |dx| < 128) (dy - 1 + k |dx|) dy < 2^21,
// so that is below 1 / (2 dy), less than the gap 1 / dy to the next whole
// number, and the floor is exact. Their sums stay below 2^31; the
// overshoot rows' may wrap, which is harmless, as the next edge writes
// those rows again or they lie past the last row.
constexpr int kSmallFace = 128;
inline void WalkSmall8(int32_t x, int32_t dx, int32_t dy, int32_t* out) {
  typedef uint32_t Sums __attribute__((vector_size(16)));
  typedef int32_t Columns __attribute__((vector_size(16)));
  constexpr int kBits = 22, kDrop = kFractionBits - kBits;
  const uint64_t up = kReciprocal.of[dy];
  const uint32_t roundedUp = uint32_t((up + (uint64_t(1) << kDrop) - 1) >> kDrop);
  const uint32_t roundedDown = uint32_t((up - uint64_t((dy & (dy - 1)) != 0)) >> kDrop);
  const uint32_t slope = uint32_t(dx) * (dx < 0 ? roundedDown : roundedUp);
  const uint32_t start = (uint32_t(x) << kBits) + uint32_t(dy - 1) * roundedUp;
  Sums low = Sums{start, start + slope, start + 2 * slope, start + 3 * slope};
  Sums high = low + 4 * slope;
  const uint32_t eight = 8 * slope;
  for (int32_t k = 0; k < dy; k += 8, out += 8, low += eight, high += eight) {
    const Columns first = Columns(low) >> kBits, second = Columns(high) >> kBits;
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 4, &second, sizeof second);
  }
}

}  // namespace

// Edges of fewer than kReciprocals rows in fixed point; taller ones step the
// remainder.
void PolygonFill::WalkEdge(const Edge& e, int32_t* out, size_t stride) {
  const int32_t rows = e.yEnd - e.yFirst;
  if (e.dy < kReciprocals) {
    const int64_t dx = int64_t(e.stepQ) * e.dy + e.stepR;
    WalkFixed(e.x, e.rem, dx, e.dy, rows, out, stride);
    return;
  }
  const Edge edge = e;
  int32_t x = edge.x, rem = edge.rem;
  for (int32_t k = 0; k < rows; ++k, out += stride) {
    *out = Edge::Column(x, rem);
    edge.Step(x, rem);
  }
}

namespace {

// A face's short row as one 16-byte merge: the first n bytes take the
// colour (`paint`, every byte of it) and the rest are written back as they
// were. One path for every length up to 16, where choosing stores by the
// length costs a mispredicted branch whenever a face's rows cross from one
// length class to the next. All 16 bytes lie in the row.
typedef uint8_t Bytes16 __attribute__((vector_size(16), aligned(1), may_alias));
inline void MergeRun16(uint8_t* p, size_t n, Bytes16 paint) {
  static constexpr uint8_t kFirst[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const Bytes16 mask = *reinterpret_cast<const Bytes16*>(kFirst + 16 - n);
  Bytes16& pixels = *reinterpret_cast<Bytes16*>(p);
  const Bytes16 was = pixels;
  pixels = was ^ ((was ^ paint) & mask);
}

// Rows of a polygon wholly inside the clip box, two crossings a row (in
// either order, counted from the column `left`), each row's span from the
// smaller up to, not including, the larger. The writer is chosen once for
// the polygon from its box, so the rows of a small face need no test of
// their length: when every span fits a 16-byte merge (or two) that stays
// inside its row, an empty span is a merge of nothing. True when a span was
// not empty.
template <typename WriteSpan>
bool FillRowPairs(uint8_t* row, ptrdiff_t stride, const int32_t* as, const int32_t* bs, size_t rows,
                  WriteSpan write) {
  int32_t any = 0;
  for (size_t r = 0; r < rows; ++r, row += stride) {
    const int32_t a = as[r], b = bs[r];
    const int32_t left = std::min(a, b), n = std::max(a, b) - left;
    write(row + left, size_t(n));
    any |= n;
  }
  return any != 0;
}

bool FillRowPairsInside(const Surface& s, int top, int left, const int32_t* as, const int32_t* bs, size_t rows,
                        int spanLimit, int boxRight, uint8_t colour) {
  uint8_t* const row = s.Row(top) + left;
  const ptrdiff_t stride = s.width;
  const Bytes16 paint = Bytes16{} + colour;
  // No span starts right of boxRight.
  if (spanLimit <= 16 && boxRight + 16 <= s.width)
    return FillRowPairs(row, stride, as, bs, rows, [paint](uint8_t* p, size_t n) { MergeRun16(p, n, paint); });
  if (spanLimit <= 32 && boxRight + 32 <= s.width)
    return FillRowPairs(row, stride, as, bs, rows, [paint](uint8_t* p, size_t n) {
      const size_t first = std::min<size_t>(n, 16);
      MergeRun16(p, first, paint);
      MergeRun16(p + 16, n - first, paint);
    });
  // Spans of 16 to 48 pixels as three 16-byte stores, the middle one halfway
  // between the ends (no gap: it starts at most 16 bytes in and ends at most
  // 16 short of the end), shorter ones as a merge: one test a row.
  if (spanLimit <= 48 && boxRight + 16 <= s.width)
    return FillRowPairs(row, stride, as, bs, rows, [paint](uint8_t* p, size_t n) {
      if (n < 16) {
        MergeRun16(p, n, paint);
        return;
      }
      *reinterpret_cast<Bytes16*>(p) = paint;
      *reinterpret_cast<Bytes16*>(p + (n - 16) / 2) = paint;
      *reinterpret_cast<Bytes16*>(p + n - 16) = paint;
    });
  // Spans of 16 to 64 pixels as four 16-byte stores whose places follow the
  // length (some on the same bytes), shorter ones as a merge: one test a row.
  if (spanLimit <= 64 && boxRight + 16 <= s.width)
    return FillRowPairs(row, stride, as, bs, rows, [paint](uint8_t* p, size_t n) {
      if (n < 16) {
        MergeRun16(p, n, paint);
        return;
      }
      *reinterpret_cast<Bytes16*>(p) = paint;
      *reinterpret_cast<Bytes16*>(p + std::min<size_t>(16, n - 16)) = paint;
      *reinterpret_cast<Bytes16*>(p + (n > 32 ? n - 32 : 0)) = paint;
      *reinterpret_cast<Bytes16*>(p + n - 16) = paint;
    });
  return FillRowPairs(row, stride, as, bs, rows, [colour](uint8_t* p, size_t n) {
    if (n != 0) FillRun(p, n, colour);
  });
}

// Fills the spans between crossings 0-1, 2-3, ... of one row (sorted), each
// from the left crossing up to, not including, the right one, cut to the
// clip box's columns.
bool FillSpans(uint8_t* row, const int32_t* xs, int n, const ClipBox& clip, uint8_t colour) {
  bool wrote = false;
  for (int k = 0; k + 1 < n; k += 2) {
    const int left = std::max(xs[k], clip.x1), right = std::min(xs[k + 1] - 1, clip.x2);
    if (left > right) continue;
    FillRun(row + left, size_t(right - left + 1), colour);
    wrote = true;
  }
  return wrote;
}

}  // namespace

// Row y samples the pixel centres (x, y). An edge from ya to yb (ya < yb)
// crosses rows ya .. yb - 1, so a shared vertex counts once. Pixels from the
// ceiling of a left crossing up to, not including, the right crossing are
// filled: a centre exactly on an edge belongs to the polygon on its right.
bool PolygonFill::Fill(const Surface& s, const ClipBox& clip, const Point* points, int count, int offsetX,
                       int offsetY, const PointBox& box, uint8_t colour) {
  if (count < 3) return false;
  // Inside the clip box, and small enough for the reciprocal table and the
  // walk's bias (always so on a page; a taller surface goes the general way).
  if (box.minX + offsetX >= clip.x1 && box.maxX + offsetX <= clip.x2 && box.minY + offsetY >= clip.y1 &&
      box.maxY + offsetY <= clip.y2 && box.maxX - box.minX < kReciprocals && box.maxY - box.minY < kReciprocals) {
    bool wrote = false;
    if (FillInside(s, points, count, offsetX, offsetY, box, colour, wrote)) return wrote;
  }
  if (edges_.size() < size_t(count)) edges_.resize(size_t(count));
  Edge* edge = edges_.data();
  int yMin = INT_MAX, yMax = INT_MIN;
  int downRows = 0;  // rows crossed by downward edges, summed
  const int32_t clipTop = clip.y1, clipEnd = clip.y2 + 1;  // copies: the edge stores could alias them
  for (int i = 0; i < count; ++i) {
    const Point& p = points[i];
    const Point& q = points[i + 1 < count ? i + 1 : 0];
    const int32_t x1 = p.x + offsetX, y1 = p.y + offsetY, x2 = q.x + offsetX, y2 = q.y + offsetY;
    // Ends ordered by selects: which way an edge runs is anyone's guess.
    const bool down = y1 < y2;
    const int32_t xa = down ? x1 : x2, ya = down ? y1 : y2, xb = down ? x2 : x1, yb = down ? y2 : y1;
    const int32_t first = std::max(ya, clipTop), end = std::min(yb, clipEnd);
    if (first >= end) continue;  // level, or outside the clip box's rows
    const int32_t dy = yb - ya, dx = xb - xa;
    const int32_t stepQ = EdgeQuotient(dx, dy);
    // The crossing at the first row kept; at the edge's own first row (the
    // usual case) it is the edge's start.
    int32_t x = xa, rem = 0;
    if (first > ya) {
      const int64_t t = int64_t(first - ya) * dx;
      const int32_t whole = FloorDiv(t, dy);
      x = xa + whole;
      rem = int32_t(t - int64_t(whole) * dy);
    }
    *edge++ = Edge{first, end, x, rem, stepQ, dx - stepQ * dy, dy, down};
    if (down) downRows += end - first;
    yMin = std::min(yMin, first);
    yMax = std::max(yMax, end - 1);
  }
  edgeCount_ = int(edge - edges_.data());
  if (edgeCount_ == 0) return false;
  // A closed outline crosses every row between its top and bottom as often
  // downwards as upwards, at least once each way; when the downward edges
  // cover each row once, so do the upward ones.
  if (downRows == yMax - yMin + 1) return FillMonotone(s, clip, yMin, yMax, colour);
  if (edgeCount_ <= kEdgeWalkLimit) return FillByEdges(s, clip, yMin, yMax, colour);
  return FillByRows(s, clip, yMin, yMax, colour);
}

// The polygon's rows are known from its box before any edge is walked, and
// none is cut. From its topmost point (the first of them) the edges are
// followed forwards while they run down or level, then backwards likewise:
// when the two chains take every edge, the polygon is y-monotone, each chain
// crosses each row once, and each writes its rows in order from the top, so
// an edge may write past its last row what the next edge writes again.
// Otherwise the general way fills it. Faces are small: the clip box keeps
// every edge shorter than kReciprocals rows.
bool PolygonFill::FillInside(const Surface& s, const Point* points, int count, int offsetX, int offsetY,
                             const PointBox& box, uint8_t colour, bool& wrote) {
  const int32_t top = box.minY + offsetY;
  const int32_t rows = box.maxY - box.minY;  // the bottom row holds only vertices: no edge crosses it
  if (rows == 0) {
    wrote = false;
    return true;
  }
  const size_t slots = size_t(rows) + kWalkOvershoot;
  if (crossings_.size() < slots * 2) crossings_.resize(slots * 2);
  int32_t* const forward = crossings_.data();
  int32_t* const backward = forward + slots;
  int first = 0;
  while (points[first].y != box.minY) ++first;
  // Columns are counted from the box's left one.
  const bool small = box.maxX - box.minX < kSmallFace && rows < kSmallFace;
  const auto walk = [&](const Point& a, const Point& b, int32_t* out) {  // a level edge crosses no row
    if (b.y == a.y) return;
    int32_t* const at = out + (a.y - box.minY);
    if (small)
      WalkSmall8(a.x - box.minX, b.x - a.x, b.y - a.y, at);
    else
      WalkFixed4(a.x - box.minX, b.x - a.x, b.y - a.y, at);
  };
  int edges = 0;
  for (int i = first; edges < count; ++edges) {
    const int next = i + 1 == count ? 0 : i + 1;
    if (points[next].y < points[i].y) break;
    walk(points[i], points[next], forward);
    i = next;
  }
  for (int i = first; edges < count; ++edges) {
    const int next = i == 0 ? count - 1 : i - 1;
    if (points[next].y < points[i].y) break;
    walk(points[i], points[next], backward);
    i = next;
  }
  if (edges != count) return false;
  wrote = FillRowPairsInside(s, top, box.minX + offsetX, forward, backward, size_t(rows), box.maxX - box.minX,
                             box.maxX + offsetX, colour);
  return true;
}

// Two crossings a row, one from each side: downward edges write the first,
// upward ones the second, with no count to keep.
bool PolygonFill::FillMonotone(const Surface& s, const ClipBox& clip, int yMin, int yMax, uint8_t colour) {
  const size_t rows = size_t(yMax - yMin + 1);
  if (crossings_.size() < rows * 2) crossings_.resize(rows * 2);
  int32_t* xs = crossings_.data();
  for (int i = 0; i < edgeCount_; ++i) {
    const Edge& e = edges_[size_t(i)];
    WalkEdge(e, xs + 2 * size_t(e.yFirst - yMin) + (e.down ? 0 : 1), 2);
  }
  // Copies: the pixel stores below could otherwise change them, for all the
  // compiler knows, and it would load them again every row.
  const int32_t x1 = clip.x1, x2 = clip.x2;
  const ptrdiff_t stride = s.width;
  const Bytes16 paint = Bytes16{} + colour;
  bool wrote = false;
  uint8_t* row = s.Row(yMin);
  for (size_t r = 0; r < rows; ++r, row += stride) {
    const int32_t a = xs[2 * r], b = xs[2 * r + 1];
    const int left = std::max(std::min(a, b), x1), right = std::min(std::max(a, b) - 1, x2);
    if (left > right) continue;
    const size_t n = size_t(right - left + 1);
    if (n <= 16 && left + 16 <= stride)
      MergeRun16(row + left, n, paint);
    else
      FillRun(row + left, n, colour);
    wrote = true;
  }
  return wrote;
}

// Each edge writes its crossing into the list of every row it crosses, with
// no test of the other edges; then each row sorts its few crossings (two
// for a convex face) and fills its spans.
bool PolygonFill::FillByEdges(const Surface& s, const ClipBox& clip, int yMin, int yMax, uint8_t colour) {
  const size_t rows = size_t(yMax - yMin + 1);
  if (rowCounts_.size() < rows) rowCounts_.resize(rows);
  if (crossings_.size() < rows * kEdgeWalkLimit) crossings_.resize(rows * kEdgeWalkLimit);
  uint8_t* counts = rowCounts_.data();
  int32_t* xs = crossings_.data();
  std::memset(counts, 0, rows);
  for (int i = 0; i < edgeCount_; ++i) {
    const Edge e = edges_[size_t(i)];
    int32_t x = e.x, rem = e.rem;
    for (int y = e.yFirst; y < e.yEnd; ++y) {
      const size_t r = size_t(y - yMin);
      xs[r * kEdgeWalkLimit + counts[r]++] = Edge::Column(x, rem);
      e.Step(x, rem);
    }
  }
  bool wrote = false;
  uint8_t* row = s.Row(yMin);
  for (size_t r = 0; r < rows; ++r, row += s.width) {
    int32_t* list = xs + r * kEdgeWalkLimit;
    const int n = counts[r];
    if (n == 2) {
      if (list[0] > list[1]) std::swap(list[0], list[1]);
    } else {
      SortSmall(list, n);
    }
    wrote |= FillSpans(row, list, n, clip, colour);
  }
  return wrote;
}

bool PolygonFill::FillByRows(const Surface& s, const ClipBox& clip, int yMin, int yMax, uint8_t colour) {
  if (crossings_.size() < size_t(edgeCount_)) crossings_.resize(size_t(edgeCount_));
  bool wrote = false;
  int32_t* xs = crossings_.data();
  uint8_t* row = s.Row(yMin);
  for (int y = yMin; y <= yMax; ++y, row += s.width) {
    int n = 0;
    for (int i = 0; i < edgeCount_; ++i) {
      Edge& e = edges_[size_t(i)];
      if (y < e.yFirst || y >= e.yEnd) continue;
      xs[n++] = Edge::Column(e.x, e.rem);
      e.Step(e.x, e.rem);
    }
    SortSmall(xs, n);
    wrote |= FillSpans(row, xs, n, clip, colour);
  }
  return wrote;
}

}  // namespace grani::raster
