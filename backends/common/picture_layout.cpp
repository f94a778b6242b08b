// The picture's scale and letterbox, and pointer mapping (see picture_layout.h).
#include "backends/common/picture_layout.h"

#include <algorithm>
#include <cmath>

namespace grani::common {

int WindowScale(int desktopW, int desktopH) {
  return std::max(1, std::min(desktopW / kScreenW, desktopH / kAreaH));
}

PictureLayout LayoutPicture(int outW, int outH, int modeH) {
  PictureLayout layout;
  outW = std::max(outW, 1);
  outH = std::max(outH, 1);
  modeH = std::max(modeH, 1);
  const int scale = std::min(outW / kScreenW, outH / kAreaH);
  if (scale >= 1) {
    layout.dest.w = kScreenW * scale;
    layout.dest.h = kAreaH * scale;
    // Rows by the largest whole factor that stays inside the area; the rest
    // of the way (350 rows to 480) is the filtered step.
    const int rowFactor = std::max(1, layout.dest.h / modeH);
    layout.prescaleW = layout.dest.w;
    layout.prescaleH = modeH * rowFactor;
    layout.smooth = layout.prescaleH != layout.dest.h;
  } else {
    // Smaller than one screen: shrink to fit, keeping 4:3, filtered.
    layout.dest.w = std::max(1, std::min(outW, outH * kScreenW / kAreaH));
    layout.dest.h = std::max(1, layout.dest.w * kAreaH / kScreenW);
    layout.prescaleW = kScreenW;
    layout.prescaleH = modeH;
    layout.smooth = true;
  }
  layout.dest.x = (outW - layout.dest.w) / 2;
  layout.dest.y = (outH - layout.dest.h) / 2;
  return layout;
}

ModePoint OutputToMode(const PictureLayout& layout, int modeH, double px, double py) {
  const double fx = (px - layout.dest.x) * kScreenW / layout.dest.w;
  const double fy = (py - layout.dest.y) * modeH / layout.dest.h;
  const auto cell = [](double v, int count) {
    return int16_t(std::clamp(int(std::floor(v)), 0, count - 1));
  };
  return {cell(fx, kScreenW), cell(fy, modeH)};
}

OutputPoint ModeToOutput(const PictureLayout& layout, int modeH, int x, int y) {
  return {layout.dest.x + (x + 0.5) * layout.dest.w / kScreenW, layout.dest.y + (y + 0.5) * layout.dest.h / modeH};
}

PixelRect ModeRectToPrescaled(const PictureLayout& layout, int modeH, PixelRect r) {
  const auto edgeX = [&](int x) { return int(std::lround(double(x) * layout.prescaleW / kScreenW)); };
  const auto edgeY = [&](int y) { return int(std::lround(double(y) * layout.prescaleH / modeH)); };
  const int x1 = edgeX(r.x), y1 = edgeY(r.y);
  return {x1, y1, edgeX(r.x + r.w) - x1, edgeY(r.y + r.h) - y1};
}

}  // namespace grani::common
