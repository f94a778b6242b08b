// The mouse cursor drawn over the presented picture: an arrow of our own, in
// mode pixels, with its hot spot at the tip (top left). Never drawn into page
// memory. Pure data, shared with the window tests that mask it out.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace grani::common {

struct ArrowCursor {
  static constexpr int kWidth = 11;
  static constexpr int kHeight = 18;
  // 'B' black outline, 'W' white body, '.' transparent.
  static constexpr std::array<std::string_view, kHeight> kRows = {
      "B..........", "BB.........", "BWB........", "BWWB.......", "BWWWB......", "BWWWWB.....",
      "BWWWWWB....", "BWWWWWWB...", "BWWWWWWWB..", "BWWWWWWWWB.", "BWWWWWWBBBB", "BWWWBWWB...",
      "BWWBBWWB...", "BWB..BWWB..", "BB...BWWB..", "B.....BWWB.", "......BWWB.", ".......BB..",
  };

  // The colour of the arrow's pixel (dx, dy) from the hot spot as 0xAARRGGBB;
  // alpha 0 where the picture shows through.
  static constexpr uint32_t Pixel(int dx, int dy) {
    if (dx < 0 || dy < 0 || dx >= kWidth || dy >= kHeight) return 0;
    const char c = kRows[size_t(dy)][size_t(dx)];
    return c == 'B' ? 0xFF000000u : c == 'W' ? 0xFFFFFFFFu : 0u;
  }
};

static_assert([] {
  for (std::string_view row : ArrowCursor::kRows)
    if (row.size() != size_t(ArrowCursor::kWidth)) return false;
  return true;
}());

}  // namespace grani::common
