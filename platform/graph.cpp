// The graphics stand-in: modes, pages, viewport and the drawing primitives.
#include "platform/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/font8x8.h"

namespace grani {

Graph::Graph() { ResetState(); }

int16_t Graph::InitGraph() {
  SetGraphMode(VGAHi);
  return VGAHi;
}

void Graph::SetGraphMode(int16_t mode) {
  mode_ = mode == VGAHi ? VGAHi : VGAMed;
  height_ = mode_ == VGAHi ? 480 : 350;
  pageCount_ = mode_ == VGAHi ? 1 : 2;
  graphicsOn_ = true;
  for (int p = 0; p < kMaxPages; ++p) {
    pages_[p].fill(0);
    ++versions_[p];
  }
  ResetState();
  NotifyModeChange();
}

void Graph::CloseGraph() {
  graphicsOn_ = false;
  for (int p = 0; p < kMaxPages; ++p) {
    pages_[p].fill(0);
    ++versions_[p];
  }
  NotifyModeChange();
}

void Graph::NotifyModeChange() {
  if (modeListener_) modeListener_(GetMaxX(), GetMaxY());
  if (backend_) backend_->ModeChanged();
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
  if (page >= 0 && page < pageCount_) activePage_ = page;
}

void Graph::SetVisualPage(int16_t page) {
  if (page < 0 || page >= pageCount_) return;
  visualPage_ = page;
  if (backend_) backend_->PresentNow();
}

void Graph::ClearDevice() {
  if (!graphicsOn_) return;
  std::memset(pages_[activePage_].data(), bkColour_, size_t(kWidth) * height_);
  Touch();
  cpX_ = cpY_ = 0;
}

void Graph::SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  if (x1 < 0 || y1 < 0 || x2 >= kWidth || y2 >= height_ || x1 > x2 || y1 > y2) return;
  view_ = {int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), clip};
  cpX_ = cpY_ = 0;
}

void Graph::SetFillStyle(int pattern, int colour) {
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

Graph::Clip Graph::ClipRect() const {
  if (view_.clip) return {view_.x1, view_.y1, view_.x2, view_.y2};
  return {0, 0, kWidth - 1, height_ - 1};
}

void Graph::Plot(int sx, int sy, const Clip& c, uint8_t colour) {
  if (sx >= c.x1 && sx <= c.x2 && sy >= c.y1 && sy <= c.y2) Row(sy)[sx] = colour;
}

// Caller passes screen coordinates; the span is cut to the clip rectangle.
void Graph::HSpan(int sx1, int sx2, int sy, const Clip& c, uint8_t colour) {
  if (sy < c.y1 || sy > c.y2) return;
  if (sx1 > sx2) std::swap(sx1, sx2);
  sx1 = std::max(sx1, c.x1);
  sx2 = std::min(sx2, c.x2);
  if (sx1 <= sx2) std::memset(Row(sy) + sx1, colour, size_t(sx2 - sx1 + 1));
}

void Graph::PutPixel(int x, int y, int colour) {
  if (!graphicsOn_) return;
  Plot(x + view_.x1, y + view_.y1, ClipRect(), uint8_t(colour & 15));
  Touch();
}

int Graph::GetPixel(int x, int y) const {
  const int sx = x + view_.x1, sy = y + view_.y1;
  if (sx < 0 || sy < 0 || sx >= kWidth || sy >= height_) return 0;
  return pages_[activePage_][sy * kWidth + sx];
}

void Graph::LineScreen(int x1, int y1, int x2, int y2, const Clip& c, uint8_t colour) {
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, c, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += stepY;
    }
  }
}

void Graph::Line(int x1, int y1, int x2, int y2) {
  if (!graphicsOn_) return;
  LineScreen(x1 + view_.x1, y1 + view_.y1, x2 + view_.x1, y2 + view_.y1, ClipRect(), colour_);
  Touch();
}

void Graph::Bar(int x1, int y1, int x2, int y2) {
  if (!graphicsOn_) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Clip c = ClipRect();
  const uint8_t colour = fillPattern_ == EmptyFill ? bkColour_ : fillColour_;
  for (int y = y1; y <= y2; ++y) HSpan(x1 + view_.x1, x2 + view_.x1, y + view_.y1, c, colour);
  Touch();
}

void Graph::Circle(int x, int y, int radius) {
  if (!graphicsOn_ || radius < 0) return;
  // 640 x 350 on a 4:3 screen: a pixel is 480/350 times taller than wide.
  const double yScale = height_ == 350 ? 350.0 / 480.0 : 1.0;
  const Clip c = ClipRect();
  const int cx = x + view_.x1, cy = y + view_.y1;
  const int steps = std::max(8, radius * 8);
  for (int i = 0; i < steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    Plot(cx + int(std::lround(radius * std::cos(a))), cy + int(std::lround(radius * yScale * std::sin(a))), c,
         colour_);
  }
  Touch();
}

void Graph::DrawPoly(int count, const Point* points) {
  if (!graphicsOn_) return;
  const Clip c = ClipRect();
  for (int i = 0; i + 1 < count; ++i)
    LineScreen(points[i].x + view_.x1, points[i].y + view_.y1, points[i + 1].x + view_.x1,
               points[i + 1].y + view_.y1, c, colour_);
  if (count == 1) Plot(points[0].x + view_.x1, points[0].y + view_.y1, c, colour_);
  Touch();
}

void Graph::FillPoly(int count, const Point* points) {
  if (!graphicsOn_ || count < 1) return;
  const Clip c = ClipRect();
  const uint8_t fill = fillPattern_ == EmptyFill ? bkColour_ : fillColour_;
  int minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min<int>(minY, points[i].y);
    maxY = std::max<int>(maxY, points[i].y);
  }
  std::vector<int> xs;
  for (int y = minY; y <= maxY; ++y) {
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const Point a = points[i], b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      const bool upward = a.y < b.y;
      const int ya = upward ? a.y : b.y, yb = upward ? b.y : a.y;
      if (y < ya || y >= yb) continue;
      const double t = double(y - a.y) / double(b.y - a.y);
      xs.push_back(int(std::lround(a.x + t * (b.x - a.x))));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      HSpan(xs[i] + view_.x1, xs[i + 1] + view_.x1, y + view_.y1, c, fill);
  }
  for (int i = 0; i < count; ++i) {
    const Point a = points[i], b = points[(i + 1) % count];
    LineScreen(a.x + view_.x1, a.y + view_.y1, b.x + view_.x1, b.y + view_.y1, c, colour_);
  }
  Touch();
}

void Graph::DrawText(int x, int y, std::string_view text) {
  const Clip c = ClipRect();
  int sx = x + view_.x1;
  const int sy = y + view_.y1;
  for (unsigned char ch : text) {
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = kFont8x8[ch][r];
      for (int b = 0; b < 8; ++b)
        if (bits & (0x80 >> b)) Plot(sx + b, sy + r, c, colour_);
    }
    sx += 8;
  }
  Touch();
}

void Graph::OutText(std::string_view text) {
  if (!graphicsOn_) return;
  DrawText(cpX_, cpY_, text);
  cpX_ += 8 * int(text.size());
}

void Graph::OutTextXY(int x, int y, std::string_view text) {
  if (!graphicsOn_) return;
  DrawText(x, y, text);
}

uint32_t Graph::ImageSize(int x1, int y1, int x2, int y2) {
  const uint32_t w = uint32_t(std::abs(x2 - x1) + 1), h = uint32_t(std::abs(y2 - y1) + 1);
  return 6 + 4 * ((w + 7) / 8) * h;
}

void Graph::GetImage(int x1, int y1, int x2, int y2, Image& image) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  image.width = int16_t(x2 - x1 + 1);
  image.height = int16_t(y2 - y1 + 1);
  image.pixels.assign(size_t(image.width) * image.height, 0);
  const uint8_t* page = pages_[activePage_].data();
  for (int y = 0; y < image.height; ++y) {
    const int sy = y1 + view_.y1 + y;
    if (sy < 0 || sy >= height_) continue;
    for (int x = 0; x < image.width; ++x) {
      const int sx = x1 + view_.x1 + x;
      if (sx >= 0 && sx < kWidth) image.pixels[size_t(y) * image.width + x] = page[sy * kWidth + sx];
    }
  }
}

void Graph::PutImage(int x, int y, const Image& image, int mode) {
  if (!graphicsOn_) return;
  const Clip c = ClipRect();
  for (int iy = 0; iy < image.height; ++iy) {
    const int sy = y + view_.y1 + iy;
    if (sy < c.y1 || sy > c.y2) continue;
    uint8_t* row = Row(sy);
    for (int ix = 0; ix < image.width; ++ix) {
      const int sx = x + view_.x1 + ix;
      if (sx < c.x1 || sx > c.x2) continue;
      const uint8_t p = image.pixels[size_t(iy) * image.width + ix];
      switch (mode) {
        case XorPut: row[sx] ^= p; break;
        case OrPut: row[sx] |= p; break;
        case AndPut: row[sx] &= p; break;
        case NotPut: row[sx] = uint8_t(~p & 15); break;
        default: row[sx] = p;
      }
    }
  }
  Touch();
}

}  // namespace grani
