// Runs a number of frames of one fixed scenario, then prints the scenario,
// the frame count and an FNV-1a hash of the pages (with --every-frame, of the
// pages after each frame). Under callgrind the instructions of N frames less
// those of one frame, over N - 1, are the cost of a frame without the set-up;
// the hash shows that a change to the drawing code left every pixel as it was.
//   bench_frames SCENARIO FRAMES [--every-frame]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/fixtures.h"
#if GRANI_BENCH_PRESENT
#include "backends/common/palette_converter.h"
#endif

namespace {

using grani::Graph;

uint64_t Hash(uint64_t h, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

constexpr uint64_t kHashStart = 1469598103934665603ull;

uint64_t HashPages(const Graph& g, uint64_t h = kHashStart) {
  for (int page = 0; page < g.PageCount(); ++page)
    h = Hash(h, g.PagePixels(page), size_t(g.Width()) * g.Height());
  return h;
}

// Folds the pages into the hash after every frame when asked to.
struct FrameCheck {
  bool everyFrame = false;
  uint64_t hash = kHashStart;
  void After(const Graph& g) {
    if (everyFrame) hash = HashPages(g, hash);
  }
  uint64_t End(const Graph& g) { return everyFrame ? hash : HashPages(g); }
};

struct Scenario {
  std::string name;
  const char* what;
  std::function<uint64_t(int frames, FrameCheck& check)> run;
};

uint64_t ViewerFrames(int frames, FrameCheck& check, bool wire, bool turning, int around = 40, int sides = 20,
                      double scale = 1.0) {
  grani::bench::ViewerTorus t(wire, around, sides, scale);
  for (int i = 0; i < frames; ++i) {
    if (turning) t.viewer->View.AngleX = (t.viewer->View.AngleX + 6) % 360;
    t.viewer->Redraw();
    check.After(t.dos.graph);
  }
  return check.End(t.dos.graph);
}

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> s = {
      {"viewer-wire", "viewer Redraw, 800-face torus, outlines", [](int n, FrameCheck& c) { return ViewerFrames(n, c, true, false); }},
      {"viewer-filled", "viewer Redraw, 800-face torus, filled", [](int n, FrameCheck& c) { return ViewerFrames(n, c, false, false); }},
      {"viewer-turning-wire", "viewer Redraw turning 6 degrees a frame, outlines",
       [](int n, FrameCheck& c) { return ViewerFrames(n, c, true, true); }},
      {"viewer-turning-filled", "viewer Redraw turning 6 degrees a frame, filled",
       [](int n, FrameCheck& c) { return ViewerFrames(n, c, false, true); }},
      {"modeler-render-rotated", "renderRotated of 1000 faces in the editor's view",
       [](int n, FrameCheck& c) {
         grani::bench::EditorTorus e;
         e.dos.graph.SetViewPort(290, 248, 490, 448, true);
         for (int i = 0; i < n; ++i) {
           e.RenderRotatedStep();
           c.After(e.dos.graph);
         }
         return c.End(e.dos.graph);
       }},
      {"modeler-redraw-views", "redrawViews with 1000 vertices and 1000 faces",
       [](int n, FrameCheck& c) {
         grani::bench::EditorTorus e;
         for (int i = 0; i < n; ++i) {
           e.RedrawViewsStep();
           c.After(e.dos.graph);
         }
         return c.End(e.dos.graph);
       }},
      {"modeler-flip-and-render", "view mode: one flipAndRender of 1000 faces, full screen, turning",
       [](int n, FrameCheck& c) {
         grani::bench::EditorTorus e;
         e.EnterViewModeState();
         for (int i = 0; i < n; ++i) {
           e.FlipAndRenderStep();
           c.After(e.dos.graph);
         }
         return c.End(e.dos.graph);
       }},
  };
  // The cost model: faces at one size, and one face count at growing sizes.
  static const int kFaces[][2] = {{10, 10}, {20, 10}, {20, 20}, {40, 20}};
  for (const auto& f : kFaces)
    for (const bool wire : {false, true}) {
      const int around = f[0], sides = f[1];
      s.push_back({std::string(wire ? "viewer-wire-faces-" : "viewer-filled-faces-") + std::to_string(around * sides),
                   "viewer Redraw turning, torus of that many faces",
                   [=](int n, FrameCheck& c) { return ViewerFrames(n, c, wire, true, around, sides); }});
    }
  // Radii times 0.5, 0.71 and 1: a quarter, a half and all of the area.
  for (const int percent : {50, 71, 100})
    s.push_back({"viewer-filled-size-" + std::to_string(percent), "viewer Redraw turning, 800 faces, radii scaled",
                 [=](int n, FrameCheck& c) { return ViewerFrames(n, c, false, true, 40, 20, percent / 100.0); }});
#if GRANI_BENCH_PRESENT
  s.push_back({"present-convert", "640 x 480 page through the colour table into ARGB pixels", [](int n, FrameCheck&) {
                 std::vector<uint8_t> page(640 * 480);
                 for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t((i * 7 + i / 640) & 15);
                 std::vector<uint32_t> argb(page.size());
                 grani::common::PaletteConverter c;
                 for (int i = 0; i < n; ++i) c.Convert(page.data(), 640, argb.data(), 640 * 4, 640, 480);
                 return Hash(1469598103934665603ull, reinterpret_cast<const uint8_t*>(argb.data()), argb.size() * 4);
               }});
#endif
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Scenario> scenarios = Scenarios();
  const bool everyFrame = argc == 4 && std::strcmp(argv[3], "--every-frame") == 0;
  if ((argc != 3 && !everyFrame) || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: bench_frames SCENARIO FRAMES [--every-frame]\nscenarios:\n");
    for (const Scenario& s : scenarios) std::fprintf(stderr, "  %-24s %s\n", s.name.c_str(), s.what);
    return 2;
  }
  for (const Scenario& s : scenarios) {
    if (s.name != argv[1]) continue;
    const int frames = std::atoi(argv[2]);
    FrameCheck check{everyFrame};
    const uint64_t hash = s.run(frames, check);
    std::printf("%s %d frames: pages %016llx\n", s.name.c_str(), frames, static_cast<unsigned long long>(hash));
    return 0;
  }
  std::fprintf(stderr, "no scenario %s; see bench_frames without arguments\n", argv[1]);
  return 2;
}
