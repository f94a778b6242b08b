// Window-against-shot comparison (see window_compare.h).
#include "tests/sdl/e2e/window_compare.h"

#include <cmath>
#include <cstdio>

#include "backends/common/arrow_cursor.h"

namespace grani::e2e {

namespace {

// CompareWindow lays an indexed shot out as the window should show it, turns its palette indices
// into 0xRRGGBB and counts the window pixels that differ. A crisp layout is checked at every
// window pixel, a smooth one only at the centre of each mode pixel. Arrow pixels are tallied
// separately and never count as differing. PictureAsColours goes the other way, reading a window
// back into palette indices.
uint32_t PaletteRgb(uint8_t colour) {
  const Rgb c = kPalette[colour & 15];
  return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// Drops the alpha byte to match the window's 0xRRGGBB. Callers test for "no arrow here" before
// this, since an opaque black pixel becomes 0 as well.
uint32_t ArrowRgb(uint32_t argb) { return argb & 0xFFFFFF; }

}  // namespace

std::string CompareResult::Describe() const {
  char text[200];
  if (checked == 0) return "nothing compared (empty window?)";
  if (differing == 0) {
    std::snprintf(text, sizeof text, "same (%ld pixels; cursor %d/%d arrow pixels)", checked, cursorPixelsShown,
                  cursorPixels);
  } else {
    std::snprintf(text, sizeof text, "%ld of %ld pixels differ; first at window (%d, %d): #%06X, shot #%06X",
                  differing, checked, firstX, firstY, unsigned(got), unsigned(want));
  }
  return text;
}

CompareResult CompareWindow(const RgbImage& window, const IndexedImage& shot, const CompareOptions& options) {
  CompareResult r;
  const int modeH = shot.height;
  // The shot is read at mode coordinates, so its width must be the mode's. A mismatch returns with
  // nothing checked, which Describe reports as such and not as "same".
  if (shot.width != common::kScreenW || modeH <= 0 || window.width <= 0) return r;
  const common::PictureLayout layout = common::LayoutPicture(window.width, window.height, modeH);
  const auto arrowAt = [&](int mx, int my) -> uint32_t {
    if (!options.cursor) return 0;
    return common::ArrowCursor::Pixel(mx - options.cursor->x, my - options.cursor->y);
  };
  const auto ignored = [&](int mx, int my) {
    for (const ModeRect& rect : options.ignored)
      if (mx >= rect.x1 && mx <= rect.x2 && my >= rect.y1 && my <= rect.y2) return true;
    return false;
  };
  const auto check = [&](int wx, int wy, uint32_t want) {
    ++r.checked;
    const uint32_t got = window.At(wx, wy);
    if (got == want) return;
    // Only the first mismatch keeps its position and colours; later ones are just counted.
    if (r.differing++ == 0) {
      r.firstX = wx;
      r.firstY = wy;
      r.got = got;
      r.want = want;
    }
  };
  // The arrow: each of its mode pixels once, at the pixel's centre.
  if (options.cursor)
    for (int dy = 0; dy < common::ArrowCursor::kHeight; ++dy)
      for (int dx = 0; dx < common::ArrowCursor::kWidth; ++dx) {
        const int mx = options.cursor->x + dx, my = options.cursor->y + dy;
        const uint32_t arrow = common::ArrowCursor::Pixel(dx, dy);
        // Arrow pixels past the right or bottom edge of the picture are left out of both counts,
        // so an arrow partly off the screen can still be fully shown.
        if (!arrow || mx >= common::kScreenW || my >= modeH) continue;
        const common::OutputPoint p = common::ModeToOutput(layout, modeH, mx, my);
        ++r.cursorPixels;
        if (window.At(int(p.x), int(p.y)) == ArrowRgb(arrow)) ++r.cursorPixelsShown;
      }
  const common::PixelRect& d = layout.dest;
  if (!layout.smooth) {
    // Every window pixel: the picture crisp inside, black around it.
    for (int wy = 0; wy < window.height; ++wy)
      for (int wx = 0; wx < window.width; ++wx) {
        if (wx < d.x || wy < d.y || wx >= d.x + d.w || wy >= d.y + d.h) {
          check(wx, wy, 0);
          continue;
        }
        // Division rounds down to the mode pixel that covers this window pixel: with d.w twice
        // kScreenW, offsets 6 and 7 both give mx 3.
        const int mx = (wx - d.x) * common::kScreenW / d.w, my = (wy - d.y) * modeH / d.h;
        if (arrowAt(mx, my) || ignored(mx, my)) continue;
        check(wx, wy, PaletteRgb(shot.At(mx, my)));
      }
  } else {
    // Smooth scaling may blend neighbouring colours between centres, so only the centres are
    // compared with exact colours.
    for (int my = 0; my < modeH; ++my)
      for (int mx = 0; mx < common::kScreenW; ++mx) {
        if (arrowAt(mx, my) || ignored(mx, my)) continue;
        const common::OutputPoint p = common::ModeToOutput(layout, modeH, mx, my);
        check(int(p.x), int(p.y), PaletteRgb(shot.At(mx, my)));
      }
    // The letterbox corners.
    if (d.x > 0) check(0, window.height / 2, 0);
    if (d.y > 0) check(window.width / 2, 0, 0);
  }
  return r;
}

std::vector<uint8_t> PictureAsColours(const RgbImage& window, int modeH) {
  std::vector<uint8_t> out(size_t(common::kScreenW) * size_t(modeH));
  const common::PictureLayout layout = common::LayoutPicture(window.width, window.height, modeH);
  for (int my = 0; my < modeH; ++my)
    for (int mx = 0; mx < common::kScreenW; ++mx) {
      const common::OutputPoint p = common::ModeToOutput(layout, modeH, mx, my);
      const uint32_t got = window.At(int(p.x), int(p.y));
      int best = 0;
      long bestDistance = -1;
      // The nearest palette entry by squared distance over the three channels: 10 off in blue and
      // 3 off in green gives 100 + 9 = 109. The strict comparison leaves a tie with the lower
      // index, and the starting -1 makes colour 0 the first candidate.
      for (int c = 0; c < 16; ++c) {
        const uint32_t want = PaletteRgb(uint8_t(c));
        long distance = 0;
        for (int shift : {0, 8, 16}) {
          const long delta = long((got >> shift) & 255) - long((want >> shift) & 255);
          distance += delta * delta;
        }
        if (bestDistance < 0 || distance < bestDistance) {
          best = c;
          bestDistance = distance;
        }
      }
      out[size_t(my) * common::kScreenW + size_t(mx)] = uint8_t(best);
    }
  return out;
}

}  // namespace grani::e2e
