// Picture: a rectangle of colour numbers, row by row. It is what GetImage
// saves and PutImage puts back, a copy of a page, a playback shot, a palette
// PNG read back and the viewer's picture that plnconv writes; and
// FirstDifference, the one comparison of two pictures that tests and the
// golden check share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace grani {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height colour numbers, row by row

  uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Where two pictures differ inside a box: how many pixels, and the first of
// them row by row with its colour in each picture (kOutside where the box
// runs past that picture, so a smaller picture never agrees by default).
struct Difference {
  static constexpr int kOutside = -1;
  int count = 0;  // 0: the pictures agree in the box
  int x = 0, y = 0;
  int expected = 0, actual = 0;

  // Empty when they agree, else "N pixels differ; the first at (x, y):
  // expected colour E, got A", for a test's message.
  std::string Text() const;
};

// Compares the inclusive box (x1, y1)-(x2, y2) of both pictures.
Difference FirstDifference(const Picture& expected, const Picture& actual, int x1, int y1, int x2, int y2);
// The whole of both: a box as large as the larger of the two.
Difference FirstDifference(const Picture& expected, const Picture& actual);

}  // namespace grani
