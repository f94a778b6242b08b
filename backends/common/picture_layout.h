// Where the picture of a graphics mode goes in the window: the largest whole
// scale of the 4:3 screen area that fits, centred, and the mapping of pointer
// positions between window pixels and mode pixels. Pure arithmetic, so it is
// tested without a display.
#pragma once

#include <cstdint>

namespace grani::common {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PictureLayout {
  // The picture's place in the output, in output (drawable) pixels.
  PixelRect dest;
  // The picture scaled by whole factors (nearest neighbour) before the last
  // step; equal to dest's size when whole factors reach it.
  int prescaleW = 0;
  int prescaleH = 0;
  // The last step from the prescaled picture to dest is filtered. Only where
  // whole factors cannot reach dest: 640 x 350 stretched to 4:3, or a window
  // smaller than one screen.
  bool smooth = false;
};

inline constexpr int kScreenW = 640;  // every mode is 640 wide
inline constexpr int kAreaH = 480;    // and shown in the area of 640 x 480

// The whole scale of the 640 x 480 area for a new window on a desktop of the
// given size (at least 1).
int WindowScale(int desktopW, int desktopH);

// The layout of a picture modeH rows high in an output of outW x outH pixels.
PictureLayout LayoutPicture(int outW, int outH, int modeH);

struct ModePoint {
  int16_t x;
  int16_t y;
  friend constexpr bool operator==(ModePoint, ModePoint) = default;
};

// The mode pixel under output position (px, py), kept inside the screen.
ModePoint OutputToMode(const PictureLayout& layout, int modeH, double px, double py);

// The output position of the centre of mode pixel (x, y).
struct OutputPoint {
  double x;
  double y;
};
OutputPoint ModeToOutput(const PictureLayout& layout, int modeH, int x, int y);

// A rectangle of mode pixels as a rectangle of the prescaled picture; its
// edges land on the same whole-factor grid as the picture's pixels.
PixelRect ModeRectToPrescaled(const PictureLayout& layout, int modeH, PixelRect modeRect);

}  // namespace grani::common
