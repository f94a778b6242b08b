// Compares what a window shows with a playback shot of the same moment: the
// picture must be the shot's colours scaled as the backend lays it out, with
// black around it, except under the mouse cursor. Where whole factors reach
// the window every window pixel is checked (so a blurred or shifted picture
// fails); where the last step is filtered, the centre of each mode pixel.
// Pure, so it is tested on made-up pictures without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/palette_png.h"
#include "backends/common/picture_layout.h"
#include "tests/sdl/e2e/x_display.h"

namespace grani::e2e {

struct ModeRect {
  int x1, y1, x2, y2;  // inclusive
};

struct CompareOptions {
  // The hot spot of the cursor in mode pixels; its arrow's pixels are left
  // out of the comparison and checked for the arrow instead.
  std::optional<common::ModePoint> cursor = std::nullopt;
  // Mode pixels left out (pictures that move with real time).
  std::vector<ModeRect> ignored = {};
};

struct CompareResult {
  long checked = 0;    // window pixels compared
  long differing = 0;  // of them, wrong
  int firstX = -1;     // the first wrong one, in window pixels
  int firstY = -1;
  uint32_t got = 0;  // its colour, 0xRRGGBB
  uint32_t want = 0;
  int cursorPixels = 0;       // arrow pixels inside the picture
  int cursorPixelsShown = 0;  // of them, showing the arrow's colour
  bool Same() const { return differing == 0 && checked > 0; }
  bool CursorShown() const { return cursorPixels > 0 && cursorPixelsShown == cursorPixels; }
  std::string Describe() const;
};

CompareResult CompareWindow(const RgbImage& window, const IndexedImage& shot, const CompareOptions& options);

// The window's picture as colour numbers of the mode (each mode pixel's
// centre, the nearest standard colour), to write next to a shot that failed.
std::vector<uint8_t> PictureAsColours(const RgbImage& window, int modeHeight);

}  // namespace grani::e2e
