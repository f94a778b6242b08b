// A modeler run headless for the menu and capture tests: a script, the live
// program reachable at each shot, the console caught, and helpers to compare
// what was drawn with text drawn on a reference page.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "backends/headless/run_headless.h"
#include "modeler/modeler.h"
#include "platform/dos.h"

namespace grani::testing {

struct ModelerRun {
  using Action = std::function<void(Modeler&)>;

  explicit ModelerRun(const std::string& script, std::map<std::string, Action> actions = {},
                      uint64_t heapBytes = Heap::kDefaultBytes)
      : actions_(std::move(actions)),
        backend(script, HeadlessOptions{.onShot = [this](const std::string& name, const Graph&) {
                  if (auto a = actions_.find(name); a != actions_.end()) a->second(*modeler);
                }}),
        dos(backend, Options(out, heapBytes)),
        modeler(std::make_unique<Modeler>(dos)) {}

  RunOutcome Run() { return RunScript(backend, [this] { modeler->run(); }); }
  int Pixel(int x, int y) const { return dos.graph.PagePixels(0)[y * Graph::kWidth + x]; }
  void AddVertex(int16_t x, int16_t y, int16_t z) { modeler->store.AddVertex(x, y, z); }

  static DosOptions Options(std::ostream& out, uint64_t heapBytes) {
    DosOptions options;
    options.heapBytes = heapBytes;
    options.out = &out;
    return options;
  }

  std::map<std::string, Action> actions_;
  std::ostringstream out;
  HeadlessBackend backend;
  Dos dos;
  std::unique_ptr<Modeler> modeler;
};

// A copy of one page's pixels, to compare before and after.
struct PageCopy {
  std::vector<uint8_t> pixels;
  explicit PageCopy(const Graph& g) : pixels(g.PagePixels(0), g.PagePixels(0) + Graph::kWidth * g.Height()) {}
  PageCopy(const ShotImage& shot) : pixels(shot.pixels) {}
  int At(int x, int y) const { return pixels[size_t(y) * Graph::kWidth + size_t(x)]; }
};

// The first pixel of the rectangle (inclusive) where the two differ, as text;
// empty when they agree.
inline std::string FirstDifference(const PageCopy& a, const PageCopy& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (a.At(x, y) != b.At(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a.At(x, y)) + " vs " +
               std::to_string(b.At(x, y));
  return {};
}

// The page as it would look with the text drawn at (x, y) in the colour over
// the background page given.
inline PageCopy WithText(const PageCopy& background, int x, int y, int colour, std::string_view cp866Text) {
  const auto ref = std::make_unique<Graph>();  // two full pages: off the stack
  ref->InitGraph();
  const Image whole{Graph::kWidth, int16_t(background.pixels.size() / Graph::kWidth), background.pixels};
  ref->PutImage(0, 0, whole, NormalPut);
  ref->SetColor(colour);
  ref->OutTextXY(x, y, cp866Text);
  return PageCopy(*ref);
}

}  // namespace grani::testing
