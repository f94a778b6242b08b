// Copies of a page or a shot for tests, and comparing them: the first pixel
// where two differ, and a reference made by drawing over a copy on a page of
// its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/graph.h"

namespace grani::testing {

// The colour at screen coordinates (x, y) of a page, whatever the viewport.
inline int PagePixel(const Graph& g, int x, int y, int page = 0) {
  return g.PagePixels(page)[y * Graph::kWidth + x];
}

// A copy of a page or a shot, row by row.
struct Picture {
  int width = Graph::kWidth;
  int height = 0;
  std::vector<uint8_t> pixels;
  Picture() = default;
  explicit Picture(const Graph& g, int page = 0)
      : height(g.Height()), pixels(g.PagePixels(page), g.PagePixels(page) + size_t(Graph::kWidth) * size_t(g.Height())) {}
  explicit Picture(const ShotImage& shot) : width(shot.width), height(shot.height), pixels(shot.pixels) {}
  int At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The first pixel of the rectangle (inclusive) where the two differ, as text;
// empty when they agree.
inline std::string FirstDifference(const Picture& a, const Picture& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.At(x, y) != b.At(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a.At(x, y)) + " vs " +
               std::to_string(b.At(x, y));
  return {};
}

// The picture with drawing done over it on a reference page.
inline Picture DrawnOver(const Picture& background, const std::function<void(Graph&)>& draw) {
  const auto ref = std::make_unique<Graph>();  // two full pages: off the stack
  ref->InitGraph();
  if (background.height != ref->Height()) ref->SetGraphMode(VGAMed);
  ref->PutImage(0, 0, Image{int16_t(background.width), int16_t(background.height), background.pixels}, NormalPut);
  draw(*ref);
  return Picture(*ref, 0);
}

}  // namespace grani::testing
