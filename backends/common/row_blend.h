// The 640 x 350 modes shown in the 4:3 area of 640 x 480, as a VGA monitor
// showed them: the picture is widened by a whole factor, and each row of the
// output is a fixed mix of at most two rows of the mode, the way a linear
// filter would take them from the picture first scaled up by whole factors
// (so rows stay even). The weights are worked out once per output size; the
// rows are mixed straight into the window's pixels. Pure: pixels come in.
#pragma once

#include <cstdint>
#include <vector>

namespace grani::common {

// Output row = mode row `a` * (256 - weight) / 256 + mode row `b` * weight / 256.
struct RowMix {
  int16_t a = 0;
  int16_t b = 0;
  uint16_t weight = 0;  // of b, 0..255; 0 when the row is row a alone
  friend constexpr bool operator==(const RowMix&, const RowMix&) = default;
};

// The mix of every output row for a picture of `modeRows` rows shown
// `outRows` high: the rows first repeated by the largest whole factor that
// fits, then filtered linearly (pixel centres matched) to the output.
std::vector<RowMix> RowMixes(int modeRows, int outRows);

// The output rows, first to last, that take any of the mode rows
// firstModeRow..lastModeRow: the mixes only go down the picture, so they
// are one run. What a presenter redraws when those mode rows changed.
struct OutputRows {
  int first = 0;
  int last = 0;
};
OutputRows OutputRowsOf(const std::vector<RowMix>& mixes, int firstModeRow, int lastModeRow);

// One output row: `width` ARGB pixels of rows a and b mixed by `weight`,
// each pixel written `hscale` times side by side (width * hscale pixels).
void MixRow(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int width, int hscale);

// The same, a pixel at a time: the reference the fast one is held to.
void MixRowPlain(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int width, int hscale);

}  // namespace grani::common
