// Small helpers all three programs share: rectangles and the pointer test,
// the bevelled frame, the file-exists test, and rounding halves away from zero.
#pragma once

#include <cstdint>
#include <string_view>

namespace grani {

class Disk;
class Graph;
class MouseState;

// Four 16-bit corners; every test includes the edges.
struct Rect {
  int16_t x1, y1, x2, y2;
};

constexpr bool pointInRect(int x, int y, const Rect& r) { return r.x1 <= x && x <= r.x2 && r.y1 <= y && y <= r.y2; }
// The pointer position stored by the last ReadMouse.
bool pointerInRect(const MouseState& mouse, const Rect& r);

// A one-pixel frame on the rectangle: raised is white top and left, black
// bottom and right; sunken the reverse. The drawing colour is left at the
// second colour.
void bevelFrame(Graph& graph, const Rect& r, bool raised);

// True when the named file is there for the file-name prompts: a file that
// can be opened for reading, or a device or FIFO (Disk::NameIsTaken).
bool fileExists(const Disk& disk, std::string_view cp866Name);

// RoundAway outside the 32-bit range, and for NaN.
int32_t RoundAwayOutOfRange(double value);

// The nearest integer, halves away from zero; saturates outside the 32-bit
// range (NaN gives 0), where the old runtime would have stopped. Inline for
// the rendering loops: inside the range the truncated value and the exact
// remainder decide (v - trunc(v) is exact in doubles).
inline int32_t RoundAway(double value) {
  if (value > -2147483648.0 && value < 2147483647.0) {
    const int64_t t = int64_t(value);
    const double rest = value - double(t);
    return int32_t(t + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0));
  }
  return RoundAwayOutOfRange(value);
}

}  // namespace grani
