// CopyRows, the inline rectangle copy under GetImage and PutImage, against a
// plain byte loop: every row length through each of its move patterns and
// into the library's, copying exactly the bytes asked for and nothing beside
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/raster_runs.h"

namespace grani {
namespace {

TEST(RowCopyFastPath, EveryLengthCopiesExactlyItsRows) {
  std::mt19937 rng(5);
  constexpr size_t kRows = 3, kFromStride = 331, kToStride = 347, kOffset = 9;
  std::vector<uint8_t> from(kRows * kFromStride + 64);
  for (uint8_t& b : from) b = uint8_t(rng());
  static_assert(kFromStride - kOffset > raster::kInlineRunLimit + 16);
  for (size_t n = 1; n <= kFromStride - kOffset; ++n) {
    std::vector<uint8_t> to(kRows * kToStride + 64, 0xEE), expected = to;
    for (size_t r = 0; r < kRows; ++r)
      for (size_t i = 0; i < n; ++i) expected[kOffset + r * kToStride + i] = from[kOffset + r * kFromStride + i];
    raster::CopyRows(to.data() + kOffset, kToStride, from.data() + kOffset, kFromStride, n, kRows);
    ASSERT_EQ(to, expected) << n << " bytes a row";
  }
}

}  // namespace
}  // namespace grani
