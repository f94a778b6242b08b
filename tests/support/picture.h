// Pictures in tests: a page's pixel whatever the viewport, and a reference
// made by drawing over a copy on a page of its own. The picture type and its
// comparison are the platform's (platform/picture.h).
#pragma once

#include <functional>
#include <memory>

#include "platform/graph.h"
#include "platform/picture.h"

namespace grani::testing {

// The colour at screen coordinates (x, y) of a page, whatever the viewport.
inline int PagePixel(const Graph& g, int x, int y, int page = 0) {
  return g.PagePixels(page)[y * Graph::kWidth + x];
}

// The picture with drawing done over it on a reference page.
inline Picture DrawnOver(const Picture& background, const std::function<void(Graph&)>& draw) {
  const auto ref = std::make_unique<Graph>();  // two full pages: off the stack
  ref->InitGraph();
  if (background.height != ref->Height()) ref->SetGraphMode(VGAMed);
  ref->PutImage(0, 0, background, NormalPut);
  draw(*ref);
  return ref->PageCopy(0);
}

}  // namespace grani::testing
