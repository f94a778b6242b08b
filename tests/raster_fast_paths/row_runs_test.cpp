// The inline runs against plain byte loops: CopyRows (the rectangle copy
// under GetImage and PutImage) and FillRun (a face's row), every length
// through each of their move patterns and into the library's, writing
// exactly the bytes asked for and nothing beside them.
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

TEST(RowFillFastPath, EveryLengthFillsExactlyItsRun) {
  constexpr size_t kOffset = 5;
  for (size_t n = 1; n <= raster::kInlineRunLimit + 20; ++n) {
    std::vector<uint8_t> row(n + 2 * kOffset + 32, 0xEE), expected = row;
    for (size_t i = 0; i < n; ++i) expected[kOffset + i] = 0x07;
    raster::FillRun(row.data() + kOffset, n, 0x07);
    ASSERT_EQ(row, expected) << n << " bytes";
  }
}

}  // namespace
}  // namespace grani
