// The picture's scale and letterbox in the window, and the pointer mapping
// between window pixels and mode pixels.
#include "backends/common/picture_layout.h"

#include <gtest/gtest.h>

namespace grani::common {
namespace {

TEST(PictureLayout, WindowScaleIsTheLargestWholeFactorThatFits) {
  const struct {
    int w, h, want;
  } cases[] = {
      {640, 480, 1},   {1279, 959, 1},  {1280, 960, 2},  {1920, 1080, 2}, {1920, 1440, 3},
      {3840, 2160, 4}, {2560, 1440, 3}, {500, 400, 1},   // smaller than one screen: still 1
      {1366, 728, 1},  // a panel took the rows the second factor needed
  };
  for (const auto& c : cases) EXPECT_EQ(WindowScale(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(PictureLayout, LayoutsOfBothModes) {
  const struct {
    int outW, outH, modeH;
    PixelRect dest;
    int prescaleW, prescaleH;
    bool smooth;
  } cases[] = {
      // 640 x 480: whole factors all the way, centred.
      {640, 480, 480, {0, 0, 640, 480}, 640, 480, false},
      {1280, 960, 480, {0, 0, 1280, 960}, 1280, 960, false},
      {1400, 1100, 480, {60, 70, 1280, 960}, 1280, 960, false},
      {1920, 1080, 480, {320, 60, 1280, 960}, 1280, 960, false},  // fullscreen on a wide screen
      {641, 481, 480, {0, 0, 640, 480}, 640, 480, false},
      // 640 x 350 in the same 4:3 area: rows by a whole factor, then filtered.
      {640, 480, 350, {0, 0, 640, 480}, 640, 350, true},
      {1280, 960, 350, {0, 0, 1280, 960}, 1280, 700, true},
      {1920, 1440, 350, {0, 0, 1920, 1440}, 1920, 1400, true},
      {2560, 1920, 350, {0, 0, 2560, 1920}, 2560, 1750, true},
      // Smaller than one screen: shrunk to fit, 4:3, filtered.
      {320, 240, 480, {0, 0, 320, 240}, 640, 480, true},
      {400, 100, 480, {133, 0, 133, 99}, 640, 480, true},
  };
  for (const auto& c : cases) {
    const PictureLayout l = LayoutPicture(c.outW, c.outH, c.modeH);
    EXPECT_EQ(l.dest, c.dest) << c.outW << "x" << c.outH << " mode " << c.modeH;
    EXPECT_EQ(l.prescaleW, c.prescaleW) << c.outW << "x" << c.outH << " mode " << c.modeH;
    EXPECT_EQ(l.prescaleH, c.prescaleH) << c.outW << "x" << c.outH << " mode " << c.modeH;
    EXPECT_EQ(l.smooth, c.smooth) << c.outW << "x" << c.outH << " mode " << c.modeH;
  }
}

TEST(PictureLayout, PointerMapsToModePixelsClampedToTheScreen) {
  const PictureLayout twice = LayoutPicture(1400, 1100, 480);  // picture at (60, 70), 2x
  const PictureLayout tall = LayoutPicture(1280, 960, 350);
  const struct {
    const PictureLayout* layout;
    int modeH;
    double px, py;
    ModePoint want;
  } cases[] = {
      {&twice, 480, 60.5, 70.5, {0, 0}},
      {&twice, 480, 61.9, 71.9, {0, 0}},
      {&twice, 480, 62.0, 72.0, {1, 1}},
      {&twice, 480, 60 + 1279.5, 70 + 959.5, {639, 479}},
      {&twice, 480, 10, 10, {0, 0}},          // on the letterbox: the nearest edge
      {&twice, 480, 1399, 1099, {639, 479}},
      {&twice, 480, -50, 500, {0, 215}},      // outside the window while dragging
      {&tall, 350, 0.5, 0.5, {0, 0}},
      {&tall, 350, 640.5, 480.5, {320, 175}},
      {&tall, 350, 1279.5, 959.5, {639, 349}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OutputToMode(*c.layout, c.modeH, c.px, c.py), c.want) << c.px << "," << c.py;
}

TEST(PictureLayout, EveryModePixelMapsBackToItself) {
  const struct {
    int outW, outH, modeH;
  } cases[] = {{640, 480, 480}, {1400, 1100, 480}, {640, 480, 350}, {1280, 960, 350}, {1000, 700, 350}, {333, 222, 480}};
  for (const auto& c : cases) {
    const PictureLayout l = LayoutPicture(c.outW, c.outH, c.modeH);
    for (int y = 0; y < c.modeH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        const OutputPoint p = ModeToOutput(l, c.modeH, x, y);
        const ModePoint back = OutputToMode(l, c.modeH, p.x, p.y);
        ASSERT_EQ(back, (ModePoint{int16_t(x), int16_t(y)})) << c.outW << "x" << c.outH << " at " << x << "," << y;
      }
  }
}

TEST(PictureLayout, ModeRectsLandOnTheWholeFactorGrid) {
  const PictureLayout tall = LayoutPicture(1280, 960, 350);  // prescaled 1280 x 700
  EXPECT_EQ(ModeRectToPrescaled(tall, 350, {10, 20, 11, 18}), (PixelRect{20, 40, 22, 36}));
  const PictureLayout plain = LayoutPicture(1920, 1440, 480);  // 3x
  EXPECT_EQ(ModeRectToPrescaled(plain, 480, {635, 470, 11, 18}), (PixelRect{1905, 1410, 33, 54}));
}

}  // namespace
}  // namespace grani::common
