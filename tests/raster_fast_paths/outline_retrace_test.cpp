// DrawPoly right after FillPoly of the same points in the same colour adds no
// pixel, and Graph skips it; whenever anything differs (colour, points,
// viewport, page, thickness, a drawing in between) the outline is drawn.
// Each case is compared with the same calls where the DrawPoly is replaced
// by plain Line calls, which nothing skips.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graph.h"

namespace grani {
namespace {

const std::vector<Point> kFace = {{40, 30}, {90, 35}, {85, 80}, {35, 70}, {40, 30}};

// DrawPoly's open polyline, as lines.
void Lines(Graph& g, int count, const Point* p) {
  if (count == 1) g.Line(p[0].x, p[0].y, p[0].x, p[0].y);
  for (int i = 0; i + 1 < count; ++i) g.Line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
}

struct Case {
  const char* name;
  // Runs between FillPoly and the outline; may change the state or draw.
  std::function<void(Graph&)> between;
  std::vector<Point> outline = kFace;
};

TEST(OutlineRetrace, SkippedOnlyWhereItWouldChangeNothing) {
  const std::vector<Case> cases = {
      {"same colour, nothing between", [](Graph&) {}},
      {"same colour set again", [](Graph& g) { g.SetColor(15); }},
      {"another colour", [](Graph& g) { g.SetColor(4); }},
      {"a bar over the outline", [](Graph& g) { g.Bar(30, 25, 60, 50); }},
      {"a pixel on the outline", [](Graph& g) { g.PutPixel(40, 30, 2); }},
      {"the viewport moved", [](Graph& g) { g.SetViewPort(5, 5, 300, 300, true); }},
      {"the viewport cut smaller", [](Graph& g) { g.SetViewPort(0, 0, 60, 60, true); }},
      {"the other page", [](Graph& g) { g.SetActivePage(1); }},
      {"thick lines", [](Graph& g) { g.SetLineStyle(SolidLn, 0xFFFF, ThickWidth); }},
      {"other points", [](Graph&) {}, {{40, 30}, {90, 36}, {85, 80}, {35, 70}, {40, 30}}},
      {"fewer points", [](Graph&) {}, {{40, 30}, {90, 35}, {85, 80}}},
      {"one point", [](Graph&) {}, {{85, 80}}},
  };
  for (const Case& c : cases) {
    auto run = [&](bool asLines) {
      auto g = std::make_unique<Graph>();
      g->SetGraphMode(VGAMed);
      g->SetColor(15);
      g->SetFillStyle(SolidFill, 9);
      g->FillPoly(int(kFace.size()), kFace.data());
      c.between(*g);
      if (asLines)
        Lines(*g, int(c.outline.size()), c.outline.data());
      else
        g->DrawPoly(int(c.outline.size()), c.outline.data());
      std::vector<uint8_t> pages(2 * Graph::kWidth * 350);
      std::memcpy(pages.data(), g->PagePixels(0), Graph::kWidth * 350);
      std::memcpy(pages.data() + Graph::kWidth * 350, g->PagePixels(1), Graph::kWidth * 350);
      return pages;
    };
    EXPECT_EQ(run(false), run(true)) << c.name;
  }
}

}  // namespace
}  // namespace grani
