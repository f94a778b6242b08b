// Polygon interiors: a scanline fill over the clip box's rows, each edge
// stepping its exact crossing (whole part and remainder) from row to row.
// Small polygons (the programs' faces) are walked edge by edge into per-row
// crossing lists, then each row is filled from its own list; large ones row
// by row over all their edges.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/graph.h"
#include "platform/raster.h"
#include "platform/raster_runs.h"

namespace grani::raster {

namespace {

int32_t FloorDiv(int64_t a, int32_t b) {  // b > 0
  int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return int32_t(q);
}
int32_t FloorDiv32(int32_t a, int32_t b) {  // b > 0; the faster 32-bit division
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
                       int offsetY, uint8_t colour) {
  if (count < 3) return false;
  edges_.clear();
  int yMin = INT_MAX, yMax = INT_MIN;
  int downRows = 0;  // rows crossed by downward edges, summed
  for (int i = 0; i < count; ++i) {
    const Point& p = points[i];
    const Point& q = points[i + 1 < count ? i + 1 : 0];
    int32_t xa = p.x + offsetX, ya = p.y + offsetY, xb = q.x + offsetX, yb = q.y + offsetY;
    if (ya == yb) continue;
    const bool down = ya < yb;
    if (!down) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const int32_t first = std::max(ya, clip.y1), end = std::min(yb, clip.y2 + 1);
    if (first >= end) continue;
    const int32_t dy = yb - ya, dx = xb - xa;
    const int32_t stepQ = FloorDiv32(dx, dy);
    // The crossing at the first row kept; at the edge's own first row (the
    // usual case) it is the edge's start.
    int32_t x = xa, rem = 0;
    if (first > ya) {
      const int64_t t = int64_t(first - ya) * dx;
      const int32_t whole = FloorDiv(t, dy);
      x = xa + whole;
      rem = int32_t(t - int64_t(whole) * dy);
    }
    edges_.push_back(Edge{first, end, x, rem, stepQ, dx - stepQ * dy, dy, down});
    if (down) downRows += end - first;
    yMin = std::min(yMin, first);
    yMax = std::max(yMax, end - 1);
  }
  if (edges_.empty()) return false;
  // A closed outline crosses every row between its top and bottom as often
  // downwards as upwards, at least once each way; when the downward edges
  // cover each row once, so do the upward ones.
  if (downRows == yMax - yMin + 1) return FillMonotone(s, clip, yMin, yMax, colour);
  if (edges_.size() <= size_t(kEdgeWalkLimit)) return FillByEdges(s, clip, yMin, yMax, colour);
  return FillByRows(s, clip, yMin, yMax, colour);
}

// Two crossings a row, one from each side: downward edges write the first,
// upward ones the second, with no count to keep.
bool PolygonFill::FillMonotone(const Surface& s, const ClipBox& clip, int yMin, int yMax, uint8_t colour) {
  const size_t rows = size_t(yMax - yMin + 1);
  if (crossings_.size() < rows * 2) crossings_.resize(rows * 2);
  int32_t* xs = crossings_.data();
  for (const Edge& e : edges_) {
    int32_t* out = xs + 2 * size_t(e.yFirst - yMin) + (e.down ? 0 : 1);
    int32_t x = e.x, rem = e.rem;
    for (int y = e.yFirst; y < e.yEnd; ++y, out += 2) {
      *out = Edge::Column(x, rem);
      e.Step(x, rem);
    }
  }
  bool wrote = false;
  uint8_t* row = s.Row(yMin);
  for (size_t r = 0; r < rows; ++r, row += s.width) {
    const int32_t a = xs[2 * r], b = xs[2 * r + 1];
    const int left = std::max(std::min(a, b), clip.x1), right = std::min(std::max(a, b) - 1, clip.x2);
    if (left > right) continue;
    FillRun(row + left, size_t(right - left + 1), colour);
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
  for (const Edge& e : edges_) {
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
  if (crossings_.size() < edges_.size()) crossings_.resize(edges_.size());
  bool wrote = false;
  int32_t* xs = crossings_.data();
  uint8_t* row = s.Row(yMin);
  for (int y = yMin; y <= yMax; ++y, row += s.width) {
    int n = 0;
    for (Edge& e : edges_) {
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
