// Colour numbers to ARGB8888: every way of converting this processor has
// (the pair table, byte shuffles 16, 32 or 64 pixels at a time) against the
// palette, on odd widths and pitches.
#include "backends/common/palette_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace grani::common {
namespace {

TEST(PaletteConverter, TheSixteenStandardColours) {
  EXPECT_EQ(kPalette[0], 0xFF000000u);
  EXPECT_EQ(kPalette[6], 0xFFAA5500u);  // brown, not dark yellow
  EXPECT_EQ(kPalette[7], 0xFFAAAAAAu);
  EXPECT_EQ(kPalette[8], 0xFF555555u);
  EXPECT_EQ(kPalette[14], 0xFFFFFF55u);
  EXPECT_EQ(kPalette[15], 0xFFFFFFFFu);
}

TEST(PaletteConverter, EveryWayMatchesThePalette) {
  std::mt19937 random(7);
  for (const PaletteConverter::Method method : PaletteConverter::Available()) {
    const PaletteConverter converter(method);
    // Widths around the 16-pixel step, and the screen's.
    for (const int width : {1, 2, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 95, 127, 128, 129, 640}) {
      const int rows = 5, srcPitch = width + 3, dstPitch = (width + 5) * 4;
      std::vector<uint8_t> src(size_t(srcPitch) * rows);
      for (uint8_t& b : src) b = uint8_t(random());  // high bits must be ignored
      std::vector<uint32_t> dst(size_t(dstPitch / 4) * rows, 0x12345678u);
      converter.Convert(src.data(), srcPitch, dst.data(), dstPitch, width, rows);
      for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x)
          ASSERT_EQ(dst[size_t(y) * (dstPitch / 4) + x], kPalette[src[size_t(y) * srcPitch + x] & 15])
              << "method " << int(method) << " width " << width << " at " << x << "," << y;
        // Nothing past the row's end is touched.
        ASSERT_EQ(dst[size_t(y) * (dstPitch / 4) + width], 0x12345678u);
      }
    }
  }
}

// A canvas takes bytes R, G, B, A: the pair table with those colours.
TEST(PaletteConverter, CanvasOrderGivesRedGreenBlueAlphaBytes) {
  const PaletteConverter converter(kRgbaPalette);
  const uint8_t src[3] = {6, 9, 14};  // brown, light blue, yellow: all three channels differ
  uint32_t dst[3] = {};
  converter.Convert(src, 3, dst, 12, 3, 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(dst);
  const uint8_t expected[12] = {0xAA, 0x55, 0x00, 0xFF, 0x55, 0x55, 0xFF, 0xFF, 0xFF, 0xFF, 0x55, 0xFF};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST(PaletteConverter, TakesTheFastestWayThereIs) {
  const std::vector<PaletteConverter::Method> methods = PaletteConverter::Available();
  EXPECT_EQ(methods.front(), PaletteConverter::Method::Table);
#if defined(__x86_64__)
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  EXPECT_EQ(methods.size(), 1u + bool(__builtin_cpu_supports("ssse3")) + bool(__builtin_cpu_supports("avx2")) + avx512);
#endif
  EXPECT_EQ(PaletteConverter().method(), methods.back());
}

}  // namespace
}  // namespace grani::common
