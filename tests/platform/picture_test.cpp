// Comparing pictures: inside a box, the count and the first difference row by
// row; pixels the box finds in one picture only always differ, so a smaller
// or empty picture cannot agree with a larger one by default.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace grani {
namespace {

// 4 x 3, colour (x + y) % 16.
Picture Sample() {
  Picture p{4, 3, std::vector<uint8_t>(12)};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) p.pixels[size_t(y * 4 + x)] = uint8_t(x + y);
  return p;
}

TEST(FirstDifference, CountsInsideTheBoxAndNamesTheFirstRowByRow) {
  Picture changed = Sample();
  changed.pixels[1 * 4 + 3] = 9;  // (3, 1) was 4
  changed.pixels[2 * 4 + 0] = 7;  // (0, 2) was 2
  const Picture narrow{2, 3, std::vector<uint8_t>(6)};
  const struct {
    const char* what;
    Picture actual;
    int x1, y1, x2, y2;
    Difference want;
  } cases[] = {
      {"equal", Sample(), 0, 0, 3, 2, {}},
      {"both differences", changed, 0, 0, 3, 2, {2, 3, 1, 4, 9}},
      {"the later one only", changed, 0, 2, 3, 2, {1, 0, 2, 2, 7}},
      {"a box that misses both", changed, 0, 0, 2, 1, {}},
      {"an empty box", changed, 3, 1, 2, 1, {}},
      {"past the actual's right edge", narrow, 1, 0, 3, 0, {3, 1, 0, 1, 0}},
      {"wholly past it", narrow, 2, 1, 3, 1, {2, 2, 1, 3, Difference::kOutside}},
  };
  for (const auto& c : cases) {
    const Difference d = FirstDifference(Sample(), c.actual, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(d.count, c.want.count) << c.what;
    if (c.want.count == 0) {
      EXPECT_EQ(d.Text(), "") << c.what;
      continue;
    }
    EXPECT_EQ(d.x, c.want.x) << c.what;
    EXPECT_EQ(d.y, c.want.y) << c.what;
    EXPECT_EQ(d.expected, c.want.expected) << c.what;
    EXPECT_EQ(d.actual, c.want.actual) << c.what;
  }
  EXPECT_EQ(FirstDifference(Sample(), changed).Text(),
            "2 pixels differ; the first at (3, 1): expected colour 4, got 9");
}

TEST(FirstDifference, PicturesOfOtherSizesDifferAsWholes) {
  const Difference none = FirstDifference(Sample(), Picture{});
  EXPECT_EQ(none.count, 12);
  EXPECT_EQ(none.actual, Difference::kOutside);
  EXPECT_EQ(none.Text(), "12 pixels differ; the first at (0, 0): expected colour 0, got none (outside the picture)");
  // One row more: only its pixels differ.
  Picture taller{4, 4, std::vector<uint8_t>(16)};
  const Picture s = Sample();
  std::copy(s.pixels.begin(), s.pixels.end(), taller.pixels.begin());
  const Difference d = FirstDifference(s, taller);
  EXPECT_EQ(d.count, 4);
  EXPECT_EQ(d.y, 3);
  EXPECT_EQ(d.expected, Difference::kOutside);
}

}  // namespace
}  // namespace grani
