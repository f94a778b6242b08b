// The raster core under Graph: a page of colour bytes, a clip box inside it,
// and the primitives that clip once and then write whole rows (memset/memcpy).
// Every function takes page coordinates and returns whether it wrote a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace grani {

struct Point;

namespace raster {

// Row-major colour bytes, `width` bytes a row.
struct Surface {
  uint8_t* pixels;
  int width;
  int height;
  uint8_t* Row(int y) const { return pixels + y * width; }
};

// Inclusive page coordinates; always non-empty and inside the surface.
struct ClipBox {
  int x1, y1, x2, y2;
  bool Contains(int64_t x, int64_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Fills (x1, y1)-(x2, y2), corners included, in either corner order.
bool FillBox(const Surface& s, const ClipBox& clip, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour);

// The Bresenham line, both ends included. The pixels are those of the whole
// line, whatever part the clip box keeps, and do not depend on the direction
// the line is given in.
bool DrawLine(const Surface& s, const ClipBox& clip, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour);

// The least box around count >= 1 points, in their own coordinates.
struct PointBox {
  int minX, minY, maxX, maxY;
  static PointBox Of(const Point* points, int count);
};

// DrawLine from point i to point i + 1 of `count` points offset by (ox, oy),
// and from the last back to the first when closed; a single point is drawn
// as one pixel. `box` is PointBox::Of the points.
bool DrawPolyline(const Surface& s, const ClipBox& clip, const Point* points, int count, bool closed, int64_t ox,
                  int64_t oy, const PointBox& box, uint8_t colour);

// The midpoint outline of the ellipse with half-axes rx and ry (a circle,
// 8-way symmetric, when they are equal); gap-free.
bool DrawEllipse(const Surface& s, const ClipBox& clip, int64_t cx, int64_t cy, int rx, int ry, uint8_t colour);

// 8 x 8 glyphs of kFont8x8 from (x, y), 8 pixels a character; only set glyph
// pixels are written.
bool DrawText(const Surface& s, const ClipBox& clip, int64_t x, int64_t y, std::string_view text, uint8_t colour);

// Scanline fill of a polygon's interior, even-odd rule, sampled at pixel
// centres with the top-left rule: polygons that share an edge cover every
// pixel along it exactly once. Keeps its buffers between calls, so a fill
// allocates only when a polygon is larger than any before it.
class PolygonFill {
 public:
  // `box` is PointBox::Of the points.
  bool Fill(const Surface& s, const ClipBox& clip, const Point* points, int count, int offsetX, int offsetY,
            const PointBox& box, uint8_t colour);

  // Polygons of at most this many edges (not counting level ones) are walked
  // edge by edge into per-row crossing lists; larger ones row by row over
  // all their edges. Both give the same pixels.
  static constexpr int kEdgeWalkLimit = 8;
  // Columns an edge inside the clip box may write past its last row.
  static constexpr int kWalkOvershoot = 8;

 private:
  struct Edge {
    int32_t yFirst;  // first row the edge crosses (inside the clip box)
    int32_t yEnd;    // one past its last row
    int32_t x;       // floor of the crossing at the current row
    int32_t rem;     // crossing = x + rem / dy, 0 <= rem < dy
    int32_t stepQ;   // floor(dx / dy)
    int32_t stepR;   // dx - stepQ * dy
    int32_t dy;
    bool down;       // runs down the page in the polygon's own order

    // The pixel column where the edge crosses a row (its crossing rounded up).
    static int32_t Column(int32_t x, int32_t rem) { return x + (rem > 0 ? 1 : 0); }
    // From one row's crossing (x, rem) to the next row's, without a division.
    // Branch-free: the carries follow the slope and defeat prediction.
    void Step(int32_t& x, int32_t& rem) const {
      x += stepQ;
      rem += stepR;
      const int32_t carry = int32_t(rem >= dy);
      rem -= dy & -carry;
      x += carry;
    }
  };
  // The column of the edge's crossing at each of its rows, `stride` apart.
  static void WalkEdge(const Edge& e, int32_t* out, size_t stride);
  // A polygon wholly inside the clip box: true when it was y-monotone and
  // filled (`wrote` tells whether a pixel was written), false when it needs
  // the general way.
  bool FillInside(const Surface& s, const Point* points, int count, int offsetX, int offsetY, const PointBox& box,
                  uint8_t colour, bool& wrote);
  // A polygon whose downward edges cross each of its rows exactly once (a
  // convex face, any y-monotone one) has exactly two crossings a row.
  bool FillMonotone(const Surface& s, const ClipBox& clip, int yMin, int yMax, uint8_t colour);
  bool FillByEdges(const Surface& s, const ClipBox& clip, int yMin, int yMax, uint8_t colour);
  bool FillByRows(const Surface& s, const ClipBox& clip, int yMin, int yMax, uint8_t colour);

  std::vector<Edge> edges_;  // the first edgeCount_ are the polygon's
  int edgeCount_ = 0;
  // By rows: the crossings of one row; by edges: kEdgeWalkLimit a row; inside
  // the clip box: each chain's, one a row.
  std::vector<int32_t> crossings_;
  std::vector<uint8_t> rowCounts_;  // by edges: how many crossings each row has
};

}  // namespace raster
}  // namespace grani
