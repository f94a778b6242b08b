// Floors for the drawing benchmarks: the bytes a drawing call writes, written
// again by the C library (memset, memcpy) one run a row, with nothing worked
// out. A benchmark and its floor run in the same binary and the same run, so
// their ratio holds whatever the shared machine's load does to both.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace grani::bench {

// One row's changed pixels: `length` bytes from `offset` into the page.
struct Run {
  size_t offset;
  size_t length;
  uint8_t colour;
};

// Each row where `after` differs from `before`, as one run from its first to
// its last changed pixel (a convex face and its outline change one stretch a
// row), in the colour of that run's first pixel.
inline std::vector<Run> ChangedRuns(const uint8_t* before, const uint8_t* after, int width, int height) {
  std::vector<Run> runs;
  for (int y = 0; y < height; ++y) {
    const size_t row = size_t(y) * size_t(width);
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x)
      if (before[row + size_t(x)] != after[row + size_t(x)]) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0) runs.push_back({row + size_t(first), size_t(last - first + 1), after[row + size_t(first)]});
  }
  return runs;
}

// The floor's work: every run written by memset, its length known only at
// run time as the drawing call's is.
inline void WriteRuns(uint8_t* page, const std::vector<Run>& runs) {
  for (const Run& r : runs) std::memset(page + r.offset, r.colour, r.length);
}

}  // namespace grani::bench
