// Circle and ellipse outlines by the midpoint method: one octant mirrored
// eight ways for a circle, one quadrant mirrored four ways for an ellipse.
#include <algorithm>

#include "platform/raster.h"

namespace grani::raster {

namespace {

// Sets the mirror images of (dx, dy) about the centre. Unchecked writes are
// only used when the whole outline lies inside the clip box; an outline that
// crosses its edge (rare: the programs draw small markers) tests each pixel.
template <bool kChecked>
struct Mirror {
  const Surface& s;
  const ClipBox& clip;
  int64_t cx, cy;
  uint8_t colour;

  void Set(int64_t x, int64_t y) const {
    if (kChecked && !clip.Contains(x, y)) return;
    s.Row(int(y))[x] = colour;
  }
  void Four(int64_t dx, int64_t dy) const {
    Set(cx + dx, cy + dy);
    Set(cx - dx, cy + dy);
    Set(cx + dx, cy - dy);
    Set(cx - dx, cy - dy);
  }
  void Eight(int64_t dx, int64_t dy) const {
    Four(dx, dy);
    Four(dy, dx);
  }
};

template <typename M>
void Circle(const M& m, int64_t r) {
  int64_t x = 0, y = r, d = 1 - r;
  while (x <= y) {
    m.Eight(x, y);
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
}

// Decision values scaled by 4 to stay whole; wide, as the terms reach 2^66
// for the largest radii. Region 1 steps x while the slope is shallower than 1,
// region 2 steps y down to the major axis.
template <typename M>
void Ellipse(const M& m, int64_t rx, int64_t ry) {
  using Wide = __int128;
  const int64_t a2 = rx * rx, b2 = ry * ry;
  int64_t x = 0, y = ry;
  Wide d = Wide(4) * b2 - Wide(4) * a2 * ry + a2;
  while (Wide(b2) * x < Wide(a2) * y) {
    m.Four(x, y);
    ++x;
    if (d < 0) {
      d += Wide(4) * b2 * (2 * x + 1);
    } else {
      --y;
      d += Wide(4) * b2 * (2 * x + 1) - Wide(8) * a2 * y;
    }
  }
  d = Wide(b2) * (2 * x + 1) * (2 * x + 1) + Wide(4) * a2 * (y - 1) * (y - 1) - Wide(4) * a2 * b2;
  int64_t xOnAxis = x;
  while (y >= 0) {
    m.Four(x, y);
    if (y == 0) xOnAxis = x;
    --y;
    if (d > 0) {
      d += Wide(4) * a2 * (1 - 2 * y);
    } else {
      ++x;
      d += Wide(8) * b2 * x + Wide(4) * a2 * (1 - 2 * y);
    }
  }
  // A flat ellipse can reach its major axis short of the end: close the row.
  for (x = xOnAxis + 1; x <= rx; ++x) m.Four(x, 0);
}

template <bool kChecked>
void Outline(const Surface& s, const ClipBox& clip, int64_t cx, int64_t cy, int rx, int ry, uint8_t colour) {
  const Mirror<kChecked> m{s, clip, cx, cy, colour};
  if (rx == ry)
    Circle(m, rx);
  else
    Ellipse(m, rx, ry);
}

}  // namespace

bool DrawEllipse(const Surface& s, const ClipBox& clip, int64_t cx, int64_t cy, int rx, int ry, uint8_t colour) {
  if (rx < 0 || ry < 0) return false;
  if (cx + rx < clip.x1 || cx - rx > clip.x2 || cy + ry < clip.y1 || cy - ry > clip.y2) return false;
  if (rx == 0 || ry == 0) return FillBox(s, clip, cx - rx, cy - ry, cx + rx, cy + ry, colour);
  if (clip.Contains(cx - rx, cy - ry) && clip.Contains(cx + rx, cy + ry))
    Outline<false>(s, clip, cx, cy, rx, ry, colour);
  else
    Outline<true>(s, clip, cx, cy, rx, ry, colour);
  return true;
}

}  // namespace grani::raster
