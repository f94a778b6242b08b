// Polygon interiors: a scanline fill over the clip box's rows, each edge
// stepping its exact crossing (whole part and remainder) from row to row.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/graph.h"
#include "platform/raster.h"

namespace grani::raster {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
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
  for (int i = 0; i < count; ++i) {
    const Point& p = points[i];
    const Point& q = points[i + 1 < count ? i + 1 : 0];
    int32_t xa = p.x + offsetX, ya = p.y + offsetY, xb = q.x + offsetX, yb = q.y + offsetY;
    if (ya == yb) continue;
    if (ya > yb) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const int32_t first = std::max(ya, clip.y1), end = std::min(yb, clip.y2 + 1);
    if (first >= end) continue;
    const int32_t dy = yb - ya, dx = xb - xa;
    const int32_t stepQ = int32_t(FloorDiv(dx, dy));
    const int64_t t = int64_t(first - ya) * dx;
    const int64_t whole = FloorDiv(t, dy);
    edges_.push_back(Edge{first, end, int32_t(xa + whole), int32_t(t - whole * dy), stepQ, dx - stepQ * dy, dy});
    yMin = std::min(yMin, first);
    yMax = std::max(yMax, end - 1);
  }
  if (edges_.empty()) return false;
  if (crossings_.size() < edges_.size()) crossings_.resize(edges_.size());

  bool wrote = false;
  int32_t* xs = crossings_.data();
  uint8_t* row = s.Row(yMin);
  for (int y = yMin; y <= yMax; ++y, row += s.width) {
    int n = 0;
    for (Edge& e : edges_) {
      if (y < e.yFirst || y >= e.yEnd) continue;
      xs[n++] = e.x + (e.rem > 0 ? 1 : 0);
      e.x += e.stepQ;
      e.rem += e.stepR;
      if (e.rem >= e.dy) {
        e.rem -= e.dy;
        ++e.x;
      }
    }
    SortSmall(xs, n);
    for (int k = 0; k + 1 < n; k += 2) {
      const int left = std::max(xs[k], clip.x1), right = std::min(xs[k + 1] - 1, clip.x2);
      if (left > right) continue;
      std::memset(row + left, colour, size_t(right - left + 1));
      wrote = true;
    }
  }
  return wrote;
}

}  // namespace grani::raster
