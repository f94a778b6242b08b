// The projection views' arithmetic: model coordinates to view pixels and back,
// the grid step count, and the pointer test at the views' edges.
#include <gtest/gtest.h>

#include <vector>

#include "modeler/core/projection_views.h"
#include "modeler_fixture.h"

namespace grani {
namespace {

TEST(ProjectionMath, ToViewPixel) {
  struct Case {
    int32_t c;
    int16_t sign, scale, pixel;
  } cases[] = {
      {0, -1, 30, 100},      // the model origin sits at the view's centre
      {80, -1, 30, 70},      // x = 80 in view 1: 30 pixels left of the centre
      {80, 1, 30, 130},
      {2000, -1, 30, -650},  // far outside: clipped by the viewport, not moved
      {4, 1, 30, 102},       // 1.5 rounds away from zero
      {-4, 1, 30, 98},       // -1.5 likewise
      {-53, -1, 30, 120},    // 19.875
      {32767, 1, 30000, int16_t(RoundAway(32767.0 * 30000 / 80) + 100)},  // exact product, kept in 16 bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectionViews::toViewPixel(c.c, c.sign, c.scale), c.pixel) << c.c << " " << c.sign << " " << c.scale;
}

TEST(ProjectionMath, ToModel) {
  struct Case {
    int32_t delta;
    int16_t sign, scale, model;
  } cases[] = {
      {30, -1, 30, -80},  // a click 30 pixels right of view 1's centre: x = -80
      {-30, -1, 30, 80},  // 30 pixels above it: z = 80
      {20, -1, 30, -53},  // 53.33
      {12, 1, 30, 32},
      {-90, 1, 30, -240},
      {3, 1, 160, 2},     // 1.5 rounds away from zero
      {-3, 1, 160, -2},
      {99, 1, 1, 7920},   // scale 1: the widest reach
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectionViews::toModel(c.delta, c.sign, c.scale), c.model) << c.delta << " " << c.scale;
}

TEST(ProjectionMath, GridSteps) {
  struct Case {
    int16_t scale;
    int steps;
  } cases[] = {{30, 3}, {31, 3}, {25, 4}, {33, 3}, {34, 2}, {100, 1}, {101, 0}, {500, 0}, {1, 100}};
  for (const Case& c : cases) EXPECT_EQ(ProjectionViews::gridSteps(c.scale), c.steps) << c.scale;
}

TEST(ProjectionMath, InitViewsTable) {
  testing::BareModeler b;
  ProjectionViews& v = b.program->views;
  v.initViews();
  struct Row {
    int16_t left, top, centreX, centreY;
    uint8_t hAxis, vAxis;
    int16_t hSign, vSign;
  } rows[] = {{50, 25, 150, 125, kAxisX, kAxisZ, -1, -1},
              {50, 248, 150, 348, kAxisX, kAxisY, -1, 1},
              {290, 25, 390, 125, kAxisY, kAxisZ, 1, -1}};
  for (int i = 1; i <= 3; ++i) {
    const ProjectionView& p = v.views[i];
    const Row& r = rows[i - 1];
    EXPECT_EQ(p.left, r.left);
    EXPECT_EQ(p.top, r.top);
    EXPECT_EQ(p.centreX, r.centreX);
    EXPECT_EQ(p.centreY, r.centreY);
    EXPECT_EQ(p.scale, 30);
    EXPECT_EQ(p.hAxis, r.hAxis);
    EXPECT_EQ(p.vAxis, r.vAxis);
    EXPECT_EQ(p.hSign, r.hSign);
    EXPECT_EQ(p.vSign, r.vSign);
    EXPECT_EQ(p.dirty, 1);
  }
}

// The pointer counts as inside a view only strictly inside its edges.
TEST(ProjectionMath, PointerInViewAtEdges) {
  struct Case {
    int16_t x, y;
    int view;  // 0: none
  } cases[] = {{50, 100, 0},  {51, 100, 1},  {249, 100, 1}, {250, 100, 0}, {100, 25, 0}, {100, 26, 1},
               {100, 224, 1}, {100, 225, 0}, {100, 249, 2}, {300, 100, 3}, {489, 224, 3}, {300, 300, 0},
               {270, 100, 0}};
  for (const Case& c : cases) {
    testing::BareModeler b;
    Modeler& m = *b.program;
    m.views.initViews();
    b.dos.mouse.MoveTo(c.x, c.y);
    m.mouse.ReadMouse();
    int inside = 0;
    for (int i = 1; i <= 3; ++i)
      if (m.views.pointerInView(i)) inside = i;
    EXPECT_EQ(inside, c.view) << c.x << "," << c.y;
    EXPECT_EQ(m.views.pointerInAnyView(), c.view != 0) << c.x << "," << c.y;
  }
}

// A face of count 3 whose last slot differs from its first is two segments;
// one that repeats its first vertex is a closed outline.
TEST(ProjectionDrawing, FacesAreOpenPolylines) {
  testing::BareModeler b;
  ProjectionViews& v = b.program->views;
  v.initViews();
  b.program->store.addVertex(0, 0, 0);       // view 1 (150, 125)
  b.program->store.addVertex(-120, 0, 0);    // (195, 125)
  b.program->store.addVertex(-120, 0, 120);  // (195, 80)
  b.AddFace(7, {1, 2, 3});
  v.drawViewBackground(1);
  v.drawViewModel(1);
  EXPECT_EQ(b.Pixel(172, 125), 1);   // segment 1-2
  EXPECT_EQ(b.Pixel(195, 100), 1);   // segment 2-3
  EXPECT_EQ(b.Pixel(173, 102), 7);   // no closing segment 3-1
  EXPECT_EQ(b.Pixel(150, 125), 15);  // vertices as white dots over the outline
  EXPECT_EQ(b.Pixel(195, 80), 15);
  EXPECT_EQ(v.views[1].dirty, 0);

  b.AddFace(7, {1, 3, 2, 1});  // closed triangle, painted over the first
  v.drawViewBackground(1);
  v.drawViewModel(1);
  EXPECT_EQ(b.Pixel(173, 102), 1);
}

// A vertex far outside is clipped to the view, and faces with an index outside
// the vertex table are not read.
TEST(ProjectionDrawing, ClipsAndSkipsBadFaces) {
  testing::BareModeler b;
  ProjectionViews& v = b.program->views;
  v.initViews();
  b.program->store.addVertex(2000, 0, 0);  // view 1 x pixel -650 + 50 = -600
  b.program->store.addVertex(0, 0, 0);
  b.AddFace(7, {1, 2});
  b.AddFace(7, {2, 1001, 2});
  b.AddFace(7, {2, 0});
  for (int i = 1; i <= 3; ++i) v.drawViewBackground(i);
  for (int i = 1; i <= 3; ++i) v.drawViewModel(i);
  // Outside view 1 on the left nothing is drawn (column 40 is desk, never drawn).
  for (int y = 0; y < 480; ++y) ASSERT_EQ(b.Pixel(40, y), 0) << y;
  // The segment towards the far vertex runs to view 1's left edge.
  EXPECT_EQ(b.Pixel(50, 125), 1);
  EXPECT_EQ(b.Pixel(100, 125), 1);
  EXPECT_EQ(b.dos.graph.GetViewSettings().x1, 0);
  EXPECT_EQ(b.dos.graph.GetViewSettings().x2, 639);
}

// A view's faces leave the drawing colour blue even when none of them can be
// drawn (a face of no slots, as a file's k = 0 gives): capture's circles and
// the messages written at the graphics position come out in that colour. The
// Move preview draws its faces the same way.
TEST(ProjectionDrawing, FacesLeaveTheColourBlueEvenWhenNoneIsDrawn) {
  testing::BareModeler b;
  b.program->views.initViews();
  b.program->store.addVertex(0, 0, 0);
  b.AddFace(7, {});
  Graph& g = b.dos.graph;
  b.program->views.drawViewBackground(1);
  ASSERT_EQ(g.GetColor(), 8);
  b.program->views.drawViewModel(1);
  EXPECT_EQ(g.GetColor(), 1);

  g.SetColor(4);
  b.program->placement.previewModel = true;
  b.program->placement.drawPlacementPreview();
  EXPECT_EQ(g.GetColor(), 1);
}

// The views draw each shared edge once: the picture must be exactly the one
// the plain loop (every face's polyline in table order) gives, for a mesh
// whose faces share edges in both directions, reach outside the view and name
// records above vertexCount.
TEST(ProjectionDrawing, SharedEdgesDrawOnceSamePicture) {
  testing::BareModeler b;
  ProjectionViews& v = b.program->views;
  v.initViews();
  v.views[2].scale = 47;
  ModelStore& s = b.program->store;
  constexpr int kSide = 12;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j)
      b.program->store.addVertex(int16_t(-330 + 61 * i + 7 * j), int16_t(-300 + 53 * j - 5 * i),
                                 int16_t((i * j * 37) % 400 - 200));
  const auto at = [](int i, int j) { return int16_t(i * kSide + j + 1); };
  for (int i = 0; i + 1 < kSide; ++i)
    for (int j = 0; j + 1 < kSide; ++j) {
      if ((i + j) % 2)
        b.AddFace(7, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), at(i, j)});
      else
        b.AddFace(7, {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), at(i, j)});
    }
  b.AddFace(7, {5});
  b.AddFace(7, {7, 9});
  b.AddFace(7, {9, 7, 300, 9});  // 300: a record above vertexCount
  s.vertices[300].init(-100, 50, 20);

  Graph& g = b.dos.graph;
  for (int i = 1; i <= 3; ++i) {
    const ProjectionView& w = v.views[i];
    v.drawViewBackground(i);
    g.SetViewPort(w.left, w.top, w.left + 200, w.top + 200, true);
    for (int f = 1; f <= s.faceCount; ++f) {
      const Face& face = s.faces[f];
      Point points[6];
      for (int k = 1; k <= face.count; ++k) {
        const Vertex& p = s.vertices[face.index[k]];
        points[k - 1] = Point{ProjectionViews::toViewPixel(ProjectionViews::coordinate(p, w.hAxis), w.hSign, w.scale),
                              ProjectionViews::toViewPixel(ProjectionViews::coordinate(p, w.vAxis), w.vSign, w.scale)};
      }
      g.SetColor(1);
      g.DrawPoly(face.count, points);
    }
    for (int n = 1; n <= s.vertexCount; ++n) {
      const Vertex& p = s.vertices[n];
      g.PutPixel(ProjectionViews::toViewPixel(ProjectionViews::coordinate(p, w.hAxis), w.hSign, w.scale),
                 ProjectionViews::toViewPixel(ProjectionViews::coordinate(p, w.vAxis), w.vSign, w.scale), 15);
    }
    g.SetViewPort(0, 0, 639, 479, true);
  }
  const std::vector<uint8_t> plain(g.PagePixels(0), g.PagePixels(0) + 640 * 480);
  for (int i = 1; i <= 3; ++i) v.drawViewBackground(i);
  for (int i = 1; i <= 3; ++i) v.drawViewModel(i);
  const uint8_t* drawn = g.PagePixels(0);
  int blue = 0;
  for (int p = 0; p < 640 * 480; ++p) {
    ASSERT_EQ(drawn[p], plain[size_t(p)]) << "at " << p % 640 << "," << p / 640;
    blue += drawn[p] == 1;
  }
  EXPECT_GT(blue, 3000);
}

}  // namespace
}  // namespace grani
