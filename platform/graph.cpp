// The graphics stand-in: modes, pages, viewport and the drawing primitives.
#include "platform/graph.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/font8x8.h"
#include "platform/raster_runs.h"

namespace grani {

namespace {

// Empty, and the identity of the union below.
constexpr raster::ClipBox kNoDamage{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

}  // namespace

// Draws into pages of one byte per pixel, holding colours 0 to 15. Drawing calls shift their
// viewport coordinates to page coordinates in 64 bits, draw within ClipRect and, if a pixel was
// written, report the area to Changed. Changed raises the page's version and widens its damage
// box. ClearDevice uses that box to wipe only what was drawn on, and DrawPoly uses the version to
// skip an outline FillPoly has just drawn, so any new drawing method must call Changed too.
Graph::Graph() {
  damage_.fill(kNoDamage);
  ResetState();
}

// Fills the page's whole storage and not just the current height, so a taller mode leaves nothing
// behind. The new version also makes a remembered outline on this page stale.
void Graph::Blank(int page) {
  pages_[page].fill(0);
  ++versions_[page];
  plainColour_[page] = 0;
  damage_[page] = kNoDamage;
}

// Called only when a pixel was written, so the box cut to the clip box is
// never empty; no test is needed before joining it to the damage. Inline:
// a face's fill and outline each end here.
inline void Graph::Changed(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const raster::ClipBox& clip) {
  ++versions_[activePage_];
  raster::ClipBox& d = damage_[activePage_];
  // The corners may come in either order and are cut to the clip box before narrowing, so far-off
  // coordinates cannot overflow int. With a clip box starting at 0, a span from 30 to -20 joins as
  // 0..30.
  d.x1 = std::min(d.x1, int(std::max<int64_t>(std::min(x1, x2), clip.x1)));
  d.x2 = std::max(d.x2, int(std::min<int64_t>(std::max(x1, x2), clip.x2)));
  d.y1 = std::min(d.y1, int(std::max<int64_t>(std::min(y1, y2), clip.y1)));
  d.y2 = std::max(d.y2, int(std::min<int64_t>(std::max(y1, y2), clip.y2)));
}

int16_t Graph::InitGraph() {
  SetGraphMode(VGAHi);
  return VGAHi;
}

void Graph::SetGraphMode(int16_t mode) {
  // Any mode other than VGAHi is taken as VGAMed.
  mode_ = mode == VGAHi ? VGAHi : VGAMed;
  height_ = mode_ == VGAHi ? 480 : 350;
  pageCount_ = mode_ == VGAHi ? 1 : 2;
  graphicsOn_ = true;
  for (int p = 0; p < kMaxPages; ++p) Blank(p);
  // Must follow the setting of height_, from which the full-screen viewport is made. The listener
  // is told last because it reads the new screen size.
  ResetState();
  NotifyModeChange();
}

void Graph::CloseGraph() {
  // From here the drawing calls return without effect until SetGraphMode is called again.
  graphicsOn_ = false;
  for (int p = 0; p < kMaxPages; ++p) Blank(p);
  NotifyModeChange();
}

void Graph::NotifyModeChange() {
  if (listener_) listener_->ModeChanged();
}

void Graph::ResetState() {
  activePage_ = 0;
  visualPage_ = 0;
  view_ = {0, 0, int16_t(kWidth - 1), int16_t(height_ - 1), true};
  colour_ = 15;
  bkColour_ = 0;
  fillColour_ = 15;
  fillPattern_ = SolidFill;
  lineStyle_ = SolidLn;
  linePattern_ = 0xFFFF;
  lineThickness_ = NormWidth;
  cpX_ = cpY_ = 0;
}

void Graph::SetActivePage(int16_t page) {
  // Pages count from 0, so VGAHi takes only 0 and VGAMed takes 0 or 1; any other number leaves the
  // page as it was.
  if (page >= 0 && page < pageCount_) activePage_ = page;
}

void Graph::SetVisualPage(int16_t page) {
  if (page < 0 || page >= pageCount_) return;
  visualPage_ = page;
  // Sent even when the page was already the visual one, so setting it again still presents the
  // screen.
  if (listener_) listener_->VisualPageSet();
}

// Clears the whole active page whatever the viewport, which itself stays as set; only the current
// position goes back to its origin.
void Graph::ClearDevice() {
  if (!graphicsOn_) return;
  const int page = activePage_;
  uint8_t* pixels = pages_[page].data();
  const raster::ClipBox& d = damage_[page];
  // Outside the damage box the page still holds plainColour_ everywhere. If the background is the
  // same colour, only the box needs wiping: after one 10 x 10 bar that is 100 pixels. Another
  // background needs the full fill.
  if (plainColour_[page] != bkColour_) {
    std::memset(pixels, bkColour_, size_t(kWidth) * height_);
  } else if (d.x1 <= d.x2) {
    raster::FillBox({pixels, kWidth, height_}, {0, 0, kWidth - 1, height_ - 1}, d.x1, d.y1, d.x2, d.y2, bkColour_);
  }
  ++versions_[page];
  plainColour_[page] = bkColour_;
  // d refers to this entry, so it may be emptied only after the fill above has used it.
  damage_[page] = kNoDamage;
  cpX_ = cpY_ = 0;
}

void Graph::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // A bad rectangle is ignored whole, keeping the old viewport and current position. With 350
  // rows, y2 = 349 is accepted and 350 is not. Accepted corners therefore lie on the page, which
  // ClipRect relies on.
  if (x1 < 0 || y1 < 0 || x2 >= kWidth || y2 >= height_ || x1 > x2 || y1 > y2) return;
  view_ = {int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), clip};
  cpX_ = cpY_ = 0;
}

void Graph::SetFillStyle(int pattern, int colour) {
  // Bar and FillPoly tell only EmptyFill apart, painting it in the background colour; every other
  // pattern fills solid with fillColour_.
  fillPattern_ = int16_t(pattern);
  fillColour_ = uint8_t(colour & 15);
}

void Graph::SetLineStyle(int style, uint16_t pattern, int thickness) {
  lineStyle_ = int16_t(style);
  linePattern_ = pattern;
  lineThickness_ = int16_t(thickness);
}

void Graph::MoveTo(int x, int y) {
  cpX_ = x;
  cpY_ = y;
}

raster::ClipBox Graph::ClipRect() const {
  // With clipping off, drawing may leave the viewport but never the page. The viewport's origin
  // still shifts the coordinates either way.
  if (view_.clip) return {view_.x1, view_.y1, view_.x2, view_.y2};
  return {0, 0, kWidth - 1, height_ - 1};
}

void Graph::PutPixel(int x, int y, int colour) {
  if (!graphicsOn_) return;
  // Widened before adding, since an x near the int limit plus the origin would overflow.
  const int64_t sx = int64_t(x) + view_.x1, sy = int64_t(y) + view_.y1;
  if (!ClipRect().Contains(sx, sy)) return;
  pages_[activePage_][size_t(sy) * kWidth + size_t(sx)] = uint8_t(colour & 15);
  Changed(sx, sy, sx, sy, ClipRect());
}

// Reads are bounded by the page and not by the viewport's clipping; a point off the page reads as
// 0.
int Graph::GetPixel(int x, int y) const {
  const int64_t sx = int64_t(x) + view_.x1, sy = int64_t(y) + view_.y1;
  if (sx < 0 || sy < 0 || sx >= kWidth || sy >= height_) return 0;
  return pages_[activePage_][size_t(sy) * kWidth + size_t(sx)];
}

// Thick lines are three pixels across the line's major axis.
bool Graph::StrokeUnmarked(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const raster::ClipBox& clip) {
  const raster::Surface s = ActiveSurface();
  if (lineThickness_ != ThickWidth) return raster::DrawLine(s, clip, x1, y1, x2, y2, colour_);
  // A line from (0,0) to (10,4) is repeated at y offsets -1, 0 and 1, one to (4,10) at the same x
  // offsets. An exact diagonal counts as x-major.
  const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  bool wrote = false;
  for (int d = -1; d <= 1; ++d) {
    const int64_t ox = xMajor ? 0 : d, oy = xMajor ? d : 0;
    // The |= draws all three lines; a short-circuiting || would stop after the first that wrote.
    wrote |= raster::DrawLine(s, clip, x1 + ox, y1 + oy, x2 + ox, y2 + oy, colour_);
  }
  return wrote;
}

bool Graph::Stroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const raster::ClipBox& clip) {
  if (!StrokeUnmarked(x1, y1, x2, y2, clip)) return false;
  const int64_t m = lineThickness_ == ThickWidth ? 1 : 0;
  // The margin is added on both axes though the extra lines shift along one only: the damage box
  // may be too large but must not be too small.
  Changed(std::min(x1, x2) - m, std::min(y1, y2) - m, std::max(x1, x2) + m, std::max(y1, y2) + m, clip);
  return true;
}

bool Graph::StrokeOutline(int count, const Point* points, bool closed, const raster::ClipBox& clip,
                          const raster::PointBox& box) {
  const int64_t ox = view_.x1, oy = view_.y1;
  bool wrote = false;
  if (lineThickness_ != ThickWidth) {
    wrote = raster::DrawPolyline(ActiveSurface(), clip, points, count, closed, ox, oy, box, colour_);
  } else {
    // Four points make four segments when closed, the last running back to point 0, and three when
    // open.
    const int segments = closed ? count : count - 1;
    // A single open point has no segments, so it is drawn here as a line onto itself.
    if (count == 1) wrote = StrokeUnmarked(points[0].x + ox, points[0].y + oy, points[0].x + ox, points[0].y + oy, clip);
    for (int i = 0; i < segments; ++i) {
      const Point& a = points[i];
      const Point& b = points[i + 1 < count ? i + 1 : 0];
      wrote |= StrokeUnmarked(a.x + ox, a.y + oy, b.x + ox, b.y + oy, clip);
    }
  }
  // Nothing written means the version stays, and a remembered outline remains usable.
  if (!wrote) return false;
  // Every segment lies within the points' box (one pixel wider for thick lines).
  const int64_t m = lineThickness_ == ThickWidth ? 1 : 0;
  Changed(box.minX + ox - m, box.minY + oy - m, box.maxX + ox + m, box.maxY + oy + m, clip);
  return true;
}

bool Graph::RetracesLastOutline(int count, const Point* points) const {
  // Everything compared here decides which pixels the outline writes, and an equal version proves
  // nothing was drawn on the page since. FillPoly's outline is closed, so it covers the open one
  // DrawPoly would draw. A setting that comes to affect outlines must be added to the memo and to
  // this test.
  const OutlineMemo& o = lastOutline_;
  if (!o.valid || o.page != activePage_ || o.version != versions_[activePage_] || o.colour != colour_ ||
      o.thickness != lineThickness_ || o.count != count)
    return false;
  const ViewPortSettings& v = view_;
  if (o.view.x1 != v.x1 || o.view.y1 != v.y1 || o.view.x2 != v.x2 || o.view.y2 != v.y2 || o.view.clip != v.clip)
    return false;
  // The count already matches a valid memo, which holds at most kMaxPoints, so the comparison
  // stays inside its array.
  return std::memcmp(o.points.data(), points, size_t(count) * sizeof(Point)) == 0;
}

void Graph::Line(int x1, int y1, int x2, int y2) {
  if (!graphicsOn_) return;
  Stroke(int64_t(x1) + view_.x1, int64_t(y1) + view_.y1, int64_t(x2) + view_.x1, int64_t(y2) + view_.y1, ClipRect());
}

void Graph::Bar(int x1, int y1, int x2, int y2) {
  if (!graphicsOn_) return;
  const uint8_t colour = fillPattern_ == EmptyFill ? bkColour_ : fillColour_;
  const raster::ClipBox clip = ClipRect();
  const int64_t sx1 = int64_t(x1) + view_.x1, sy1 = int64_t(y1) + view_.y1;
  const int64_t sx2 = int64_t(x2) + view_.x1, sy2 = int64_t(y2) + view_.y1;
  if (raster::FillBox(ActiveSurface(), clip, sx1, sy1, sx2, sy2, colour)) Changed(sx1, sy1, sx2, sy2, clip);
}

// 640 x 350 fills the same 4:3 screen as 640 x 480, so its pixels are 480/350
// times taller than wide: the vertical radius shrinks by 350/480 (rounded).
void Graph::Circle(int x, int y, int radius) {
  if (!graphicsOn_ || radius < 0 || radius > 0xFFFF) return;  // the radius is a 16-bit word
  // With 350 rows a radius of 100 gives (35000 + 240) / 480 = 73. The 16-bit limit on the radius
  // keeps the product within int.
  const int ry = height_ == 350 ? (radius * 350 + 240) / 480 : radius;
  const raster::ClipBox clip = ClipRect();
  const int64_t cx = int64_t(x) + view_.x1, cy = int64_t(y) + view_.y1;
  if (raster::DrawEllipse(ActiveSurface(), clip, cx, cy, radius, ry, colour_))
    Changed(cx - radius, cy - ry, cx + radius, cy + ry, clip);
}

void Graph::DrawPoly(int count, const Point* points) {
  if (!graphicsOn_ || count < 1) return;
  // A face filled and then outlined again in the same colour (the viewer's
  // white outline over FillPoly's) would write only pixels it already holds.
  if (RetracesLastOutline(count, points)) return;
  StrokeOutline(count, points, false, ClipRect(), raster::PointBox::Of(points, count));
}

void Graph::FillPoly(int count, const Point* points) {
  if (!graphicsOn_ || count < 1) return;
  const raster::ClipBox clip = ClipRect();
  const uint8_t fill = fillPattern_ == EmptyFill ? bkColour_ : fillColour_;
  const raster::PointBox box = raster::PointBox::Of(points, count);
  // Kept because the outline can fall wholly outside the clip box while the interior shows, as
  // with a polygon larger than the viewport; the fill must then be marked by itself.
  const bool filled = polygonFill_.Fill(ActiveSurface(), clip, points, count, view_.x1, view_.y1, box, fill);
  // The interior lies within the points' box, which the outline marks when
  // it writes anything.
  if (!StrokeOutline(count, points, true, clip, box) && filled)
    Changed(box.minX + view_.x1, box.minY + view_.y1, box.maxX + view_.x1, box.maxY + view_.y1, clip);
  OutlineMemo& o = lastOutline_;
  // A polygon too long to remember also drops the earlier memo.
  o.valid = count <= OutlineMemo::kMaxPoints;
  if (!o.valid) return;
  o.page = activePage_;
  // Taken after the marking above, so it includes this call's own change; an earlier value would
  // never match in DrawPoly.
  o.version = versions_[activePage_];
  o.colour = colour_;
  o.thickness = lineThickness_;
  o.view = view_;
  o.count = count;
  std::copy(points, points + count, o.points.begin());
}

void Graph::DrawText(int x, int y, std::string_view text) {
  const raster::ClipBox clip = ClipRect();
  const int64_t sx = int64_t(x) + view_.x1, sy = int64_t(y) + view_.y1;
  // Each character is 8 pixels wide, so two characters at 10 mark columns 10 to 25.
  if (raster::DrawText(ActiveSurface(), clip, sx, sy, text, colour_))
    Changed(sx, sy, sx + 8 * int64_t(text.size()) - 1, sy + 7, clip);
}

void Graph::OutText(std::string_view text) {
  if (!graphicsOn_) return;
  DrawText(cpX_, cpY_, text);
  // Advances by the full width even when the text was clipped: three characters move it 24 pixels.
  cpX_ += 8 * int(text.size());
}

void Graph::OutTextXY(int x, int y, std::string_view text) {
  if (!graphicsOn_) return;
  DrawText(x, y, text);
}

// Corners are inclusive and may come in either order. For 10 x 5 pixels a row rounds up to 2
// bytes, giving 6 + 4 * 2 * 5 = 46. A size beyond 32 bits is held at the largest value.
uint32_t Graph::ImageSize(int x1, int y1, int x2, int y2) {
  const uint64_t w = uint64_t(std::llabs(int64_t(x2) - x1) + 1), h = uint64_t(std::llabs(int64_t(y2) - y1) + 1);
  return uint32_t(std::min<uint64_t>(6 + 4 * ((w + 7) / 8) * h, UINT32_MAX));
}

// Copies only the rows of the current mode. The page number is not checked, so the caller must
// pass a valid one.
Picture Graph::PageCopy(int page) const {
  const uint8_t* p = pages_[page].data();
  return {kWidth, height_, std::vector<uint8_t>(p, p + size_t(kWidth) * size_t(height_))};
}

// An image is at most 32767 pixels each way (its sides are 16-bit); a larger
// rectangle gives an empty image.
void Graph::GetImage(int x1, int y1, int x2, int y2, Picture& image) const {
  int64_t left = int64_t(x1) + view_.x1, right = int64_t(x2) + view_.x1;
  int64_t top = int64_t(y1) + view_.y1, bottom = int64_t(y2) + view_.y1;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int64_t w = right - left + 1, h = bottom - top + 1;
  if (w > INT16_MAX || h > INT16_MAX) {
    image = Picture{};
    return;
  }
  image.width = int(w);
  image.height = int(h);
  // A reused Picture keeps old pixels through resize, so the code below has to write every one,
  // zeros included.
  image.pixels.resize(size_t(w * h));
  const int64_t cl = std::max<int64_t>(left, 0), cr = std::min<int64_t>(right, kWidth - 1);
  const int64_t ct = std::max<int64_t>(top, 0), cb = std::min<int64_t>(bottom, height_ - 1);
  if (cl > cr || ct > cb) {
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
    return;
  }
  // The rows above and below the page and the columns left and right of it
  // read as 0; the rest is one rectangle copy.
  uint8_t* out = image.pixels.data();
  // A rectangle from column -3 to 6 has width 10, before 3, inside 7 and after 0.
  const size_t width = size_t(w), before = size_t(cl - left), inside = size_t(cr - cl + 1), after = size_t(right - cr);
  const size_t above = size_t(ct - top) * width, rows = size_t(cb - ct + 1), below = size_t(bottom - cb) * width;
  if (above) std::memset(out, 0, above);
  out += above;
  for (size_t r = 0; before && r < rows; ++r) raster::FillRun(out + r * width, before, 0);
  for (size_t r = 0; after && r < rows; ++r) raster::FillRun(out + r * width + before + inside, after, 0);
  raster::CopyRows(out + before, ptrdiff_t(width), pages_[activePage_].data() + ct * kWidth + cl, kWidth, inside, rows);
  if (below) std::memset(out + rows * width, 0, below);
}

void Graph::PutImage(int x, int y, const Picture& image, int mode) {
  if (!graphicsOn_ || image.width <= 0 || image.height <= 0) return;
  const size_t w = size_t(image.width);
  // A picture with fewer pixels than its sides claim is ignored, as the rows below would read past
  // its end.
  if (image.pixels.size() < w * size_t(image.height)) return;
  const raster::ClipBox c = ClipRect();
  const int64_t left = int64_t(x) + view_.x1, top = int64_t(y) + view_.y1;
  const int64_t cl = std::max<int64_t>(left, c.x1), cr = std::min<int64_t>(left + image.width - 1, c.x2);
  const int64_t ct = std::max<int64_t>(top, c.y1), cb = std::min<int64_t>(top + image.height - 1, c.y2);
  if (cl > cr || ct > cb) return;
  const size_t n = size_t(cr - cl + 1);
  // Skips the rows and columns cut off at the top and left: an image put at column -5 with the
  // clip box starting at 0 is read from its column 5.
  const uint8_t* in = image.pixels.data() + size_t(ct - top) * w + size_t(cl - left);
  uint8_t* out = pages_[activePage_].data() + ct * kWidth + cl;
  // One loop per mode, so the choice is made once and not per row.
  const auto rows = [&](auto put) {
    // Each pointer steps by its own full row width, while put touches only the n visible pixels.
    for (int64_t row = ct; row <= cb; ++row, in += w, out += kWidth) put(out, in);
  };
  switch (mode) {
    // Putting the same image twice at the same place restores what was there.
    case XorPut: rows([n](uint8_t* o, const uint8_t* i) { for (size_t k = 0; k < n; ++k) o[k] ^= i[k]; }); break;
    case OrPut: rows([n](uint8_t* o, const uint8_t* i) { for (size_t k = 0; k < n; ++k) o[k] |= i[k]; }); break;
    case AndPut: rows([n](uint8_t* o, const uint8_t* i) { for (size_t k = 0; k < n; ++k) o[k] &= i[k]; }); break;
    case NotPut:
      // The mask keeps the inverted value a colour: 5 becomes 10.
      rows([n](uint8_t* o, const uint8_t* i) { for (size_t k = 0; k < n; ++k) o[k] = uint8_t(~i[k] & 15); });
      break;
    // Any mode but the four above is a plain copy.
    default: raster::CopyRows(out, kWidth, in, ptrdiff_t(w), n, size_t(cb - ct + 1));
  }
  Changed(cl, ct, cr, cb, c);
}

}  // namespace grani
