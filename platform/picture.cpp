// Comparing two pictures pixel by pixel.
#include "platform/picture.h"

#include <algorithm>

namespace grani {

namespace {

// Stored colours are bytes, 0 to 255, so the -1 given beyond a picture's sides can never equal a
// real pixel.
int ColourAt(const Picture& p, int x, int y) { return p.Holds(x, y) ? p.At(x, y) : Difference::kOutside; }

std::string ColourName(int colour) {
  return colour == Difference::kOutside ? "none (outside the picture)" : std::to_string(colour);
}

}  // namespace

std::string Difference::Text() const {
  if (count == 0) return {};
  return std::to_string(count) + (count == 1 ? " pixel differs" : " pixels differ") + "; the first at (" +
         std::to_string(x) + ", " + std::to_string(y) + "): expected colour " + ColourName(expected) + ", got " +
         ColourName(actual);
}

Difference FirstDifference(const Picture& expected, const Picture& actual, int x1, int y1, int x2, int y2) {
  Difference d;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const int e = ColourAt(expected, x, y), a = ColourAt(actual, x, y);
      // A point outside both pictures reads as kOutside twice and counts as agreement.
      if (e == a) continue;
      // The old count is tested: at 0 the whole record is replaced, its leading 1 restoring the
      // count just raised; later differences only add to count.
      if (d.count++ == 0) d = {1, x, y, e, a};
    }
  return d;
}

Difference FirstDifference(const Picture& expected, const Picture& actual) {
  // Sides 3 x 2 and 2 x 4 give the box (0, 0)-(2, 3); two empty pictures give an end of -1, so no
  // pixel is visited and they agree.
  return FirstDifference(expected, actual, 0, 0, std::max(expected.width, actual.width) - 1,
                         std::max(expected.height, actual.height) - 1);
}

}  // namespace grani
