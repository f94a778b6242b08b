// Test helpers for reading what Graph drew: pixels of a page by page
// coordinates, the set of pixels of one colour, and counts.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "platform/graph.h"

namespace grani::testing {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y) in page coordinates

inline uint8_t PixelAt(const Graph& g, int x, int y, int page = -1) {
  return g.PagePixels(page < 0 ? g.GetActivePage() : page)[y * Graph::kWidth + x];
}

// Every pixel of the page with the colour.
inline PixelSet PixelsOf(const Graph& g, uint8_t colour, int page = -1) {
  PixelSet out;
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < Graph::kWidth; ++x)
      if (PixelAt(g, x, y, page) == colour) out.insert({x, y});
  return out;
}

inline int CountNot(const Graph& g, uint8_t colour, int page = -1) {
  int n = 0;
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < Graph::kWidth; ++x) n += PixelAt(g, x, y, page) != colour;
  return n;
}

// The page's storage holds 480 rows in every mode; in 640 x 350 the rows
// below the page must stay untouched (0).
inline bool RowsBelowPageClear(const Graph& g, int page) {
  const uint8_t* p = g.PagePixels(page);
  for (int i = g.Height() * Graph::kWidth; i < Graph::kMaxHeight * Graph::kWidth; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace grani::testing
