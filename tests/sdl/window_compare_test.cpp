// The window tests' comparison of a window's pixels with a shot, on pictures
// made here: a faithful window passes, and each kind of fault is caught.
#include "tests/sdl/e2e/window_compare.h"

#include <gtest/gtest.h>

#include "backends/common/arrow_cursor.h"

namespace grani::e2e {
namespace {

IndexedImage MakeShot(int height) {
  IndexedImage shot;
  shot.width = 640;
  shot.height = height;
  shot.pixels.resize(size_t(640) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 640; ++x) shot.pixels[size_t(y) * 640 + size_t(x)] = uint8_t((x / 7 + y / 5 + (x ^ y)) & 15);
  return shot;
}

void Set(RgbImage& w, int x, int y, uint32_t rgb) {
  uint8_t* p = &w.rgb[(size_t(y) * size_t(w.width) + size_t(x)) * 3];
  p[0] = uint8_t(rgb >> 16);
  p[1] = uint8_t(rgb >> 8);
  p[2] = uint8_t(rgb);
}

uint32_t Colour(uint8_t c) { return uint32_t(kPalette[c].r) << 16 | uint32_t(kPalette[c].g) << 8 | kPalette[c].b; }

// A window as the backend draws it: each window pixel the colour of the mode
// pixel under it, black around the picture, the arrow over it.
RgbImage Render(const IndexedImage& shot, int w, int h, std::optional<common::ModePoint> cursor = std::nullopt) {
  RgbImage out{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 3, 0)};
  const common::PictureLayout l = common::LayoutPicture(w, h, shot.height);
  for (int y = l.dest.y; y < l.dest.y + l.dest.h; ++y)
    for (int x = l.dest.x; x < l.dest.x + l.dest.w; ++x) {
      const int mx = (x - l.dest.x) * 640 / l.dest.w, my = (y - l.dest.y) * shot.height / l.dest.h;
      uint32_t c = Colour(shot.At(mx, my));
      if (cursor)
        if (const uint32_t a = common::ArrowCursor::Pixel(mx - cursor->x, my - cursor->y)) c = a & 0xFFFFFF;
      Set(out, x, y, c);
    }
  return out;
}

TEST(WindowCompare, AFaithfulWindowPasses) {
  for (const auto& [w, h, modeH] : {std::tuple{640, 480, 480}, {1400, 1100, 480}, {1280, 960, 350}}) {
    const IndexedImage shot = MakeShot(modeH);
    const CompareResult r = CompareWindow(Render(shot, w, h), shot, {});
    EXPECT_TRUE(r.Same()) << w << "x" << h << ": " << r.Describe();
  }
}

TEST(WindowCompare, EachFaultIsCaught) {
  const IndexedImage shot = MakeShot(480);
  {
    RgbImage w = Render(shot, 1280, 960);
    Set(w, 701, 333, 0x123456);  // one window pixel of a 2x2 block
    const CompareResult r = CompareWindow(w, shot, {});
    EXPECT_EQ(r.differing, 1);
    EXPECT_EQ(r.firstX, 701);
    EXPECT_EQ(r.firstY, 333);
    EXPECT_EQ(r.got, 0x123456u);
  }
  {
    // The picture one pixel off to the right.
    const RgbImage good = Render(shot, 1280, 960);
    RgbImage w = good;
    for (int y = 0; y < 960; ++y)
      for (int x = 1279; x > 0; --x) Set(w, x, y, good.At(x - 1, y));
    EXPECT_FALSE(CompareWindow(w, shot, {}).Same());
  }
  {
    // Something on the letterbox.
    RgbImage w = Render(shot, 1400, 1100);
    Set(w, 5, 5, 0xFFFFFF);
    EXPECT_EQ(CompareWindow(w, shot, {}).differing, 1);
  }
  {
    // The other mode's shot.
    EXPECT_FALSE(CompareWindow(Render(MakeShot(350), 640, 480), shot, {}).Same());
  }
}

TEST(WindowCompare, TheCursorIsLeftOutAndRecognised) {
  const IndexedImage shot = MakeShot(480);
  const common::ModePoint at{100, 200};
  const RgbImage w = Render(shot, 1280, 960, at);
  const CompareResult with = CompareWindow(w, shot, {.cursor = at});
  EXPECT_TRUE(with.Same()) << with.Describe();
  EXPECT_TRUE(with.CursorShown());
  EXPECT_FALSE(CompareWindow(w, shot, {}).Same());  // not told where: the arrow differs
  // Told of a cursor the window does not show: the picture matches, the arrow is not there.
  const CompareResult none = CompareWindow(Render(shot, 1280, 960), shot, {.cursor = at});
  EXPECT_TRUE(none.Same());
  EXPECT_FALSE(none.CursorShown());
  // At the screen's corner the arrow is cut off, and what shows of it counts.
  const common::ModePoint corner{635, 470};
  const CompareResult cut = CompareWindow(Render(shot, 640, 480, corner), shot, {.cursor = corner});
  EXPECT_TRUE(cut.Same());
  EXPECT_TRUE(cut.CursorShown());
  int inside = 0;  // the arrow's pixels in its first 5 columns and 10 rows
  for (int dy = 0; dy < 10; ++dy)
    for (int dx = 0; dx < 5; ++dx) inside += common::ArrowCursor::Pixel(dx, dy) != 0;
  EXPECT_EQ(cut.cursorPixels, inside);
}

TEST(WindowCompare, IgnoredRectanglesAreLeftOut) {
  const IndexedImage shot = MakeShot(480);
  RgbImage w = Render(shot, 640, 480);
  Set(w, 300, 475, 0x010101);
  EXPECT_FALSE(CompareWindow(w, shot, {}).Same());
  EXPECT_TRUE(CompareWindow(w, shot, {.ignored = {{97, 470, 639, 479}}}).Same());
}

TEST(WindowCompare, PictureAsColoursReadsTheWindowBack) {
  const IndexedImage shot = MakeShot(350);
  EXPECT_EQ(PictureAsColours(Render(shot, 1280, 960), 350), shot.pixels);
}

}  // namespace
}  // namespace grani::e2e
