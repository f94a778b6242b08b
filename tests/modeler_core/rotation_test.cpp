// The rotating view: trig tables, the fixed-point matrix, perspective, the
// angle keys, the painting order and culling.
#include <gtest/gtest.h>

#include "modeler/core/rotating_view.h"
#include "modeler_fixture.h"

namespace grani {
namespace {

TEST(TrigTables, Entries) {
  testing::BareModeler b;
  const ModelStore& s = b.program->store;
  struct Case {
    int degrees, sine, cosine;
  } cases[] = {{0, 0, 128},   {30, 64, 111},  {60, 111, 64},   {90, 128, 0},     {-90, -128, 0},
               {-10, -22, 126}, {180, 0, -128}, {-360, 0, 128}, {360, 0, 128}, {45, 91, 91}, {1, 2, 128}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.sinTable[c.degrees], c.sine) << c.degrees;
    EXPECT_EQ(s.cosTable[c.degrees], c.cosine) << c.degrees;
  }
}

TEST(TrigTables, LookupReducesWithTruncatingRemainder) {
  testing::BareModeler b;
  const RotatingView& r = b.program->rotation;
  EXPECT_EQ(r.sinDeg(-370), -22);  // -370 rem 360 = -10
  EXPECT_EQ(r.sinDeg(-370), b.program->store.sinTable[-10]);
  EXPECT_EQ(r.sinDeg(450), 128);
  EXPECT_EQ(r.cosDeg(-720), 128);
  EXPECT_EQ(r.sinDeg(359), b.program->store.sinTable[359]);
}

TEST(FixedPoint, SignPreservingShift) {
  struct Case {
    int32_t v;
    int n;
    int32_t r;
  } cases[] = {{255, 7, 1}, {-255, 7, -1}, {-128, 7, -1}, {-127, 7, 0}, {16384, 14, 1}, {-16383, 14, 0},
               {INT32_MIN, 7, -16777216}, {INT32_MAX, 14, 131071}};
  for (const Case& c : cases) EXPECT_EQ(shr(c.v, c.n), c.r) << c.v << " >> " << c.n;
}

TEST(RotationMatrix, QuarterTurns) {
  testing::BareModeler b;
  RotatingView& r = b.program->rotation;
  struct Case {
    int32_t y, z, x;
    RotationMatrix m;
  } cases[] = {
      {0, 0, 0, {{{128, 0, 0}, {0, 128, 0}, {0, 0, 128}}}},
      {90, 0, 0, {{{0, 0, -128}, {0, 128, 0}, {128, 0, 0}}}},
      {0, 90, 0, {{{0, 128, 0}, {-128, 0, 0}, {0, 0, 128}}}},
      {0, 0, 90, {{{128, 0, 0}, {0, 0, 128}, {0, -128, 0}}}},
  };
  for (const Case& c : cases) {
    r.angleY = c.y;
    r.angleZ = c.z;
    r.angleX = c.x;
    EXPECT_EQ(r.matrix(), c.m) << c.y << " " << c.z << " " << c.x;
  }
}

// Where single vertices land in the 200 x 200 picture.
TEST(RotatingProjection, VertexPositions) {
  struct Case {
    int32_t angleY, angleZ, angleX;
    int16_t x, y, z;
    int16_t screenX, screenY;
  } cases[] = {
      {0, 0, 0, 80, 0, 0, 60, 100},     // after "G": x grows to the left, factor 0.5
      {0, 0, 0, 0, 0, 80, 100, 60},     // z upwards
      {0, 0, 0, 80, 600, 0, 20, 100},   // on the picture plane the factor is 1
      {0, 0, 0, 80, 1200, 80, 100, 100},  // at the eye: onto the centre
      {0, 0, 0, 80, 5000, 80, 100, 100},  // behind it as well
      {90, 0, 0, 80, 0, 0, 100, 60},
      {90, 0, 0, 0, 0, 80, 140, 100},
  };
  for (const Case& c : cases) {
    testing::BareModeler b;
    RotatingView& r = b.program->rotation;
    r.angleY = c.angleY;
    r.angleZ = c.angleZ;
    r.angleX = c.angleX;
    b.program->store.addVertex(c.x, c.y, c.z);
    r.renderRotated();
    const Vertex& v = b.program->store.vertices[1];
    EXPECT_EQ(v.screenX, c.screenX) << c.x << "," << c.y << "," << c.z << " at " << c.angleY;
    EXPECT_EQ(v.screenY, c.screenY) << c.x << "," << c.y << "," << c.z << " at " << c.angleY;
  }
}

// The default turn, checked against the formulas written out independently.
TEST(RotatingProjection, DefaultAnglesMatchTheFormulas) {
  testing::BareModeler b;
  RotatingView& r = b.program->rotation;
  const int32_t sA = -64, cA = 111;  // -30
  const int32_t sB = -120, cB = 44;  // -70
  const int32_t sC = 64, cC = 111;   // 30
  ASSERT_EQ(r.sinDeg(-70), sB);
  ASSERT_EQ(r.cosDeg(-70), cB);
  const RotationMatrix want = {
      {{shr(cA * cB, 7), shr(cA * sB * cC, 14) + shr(sA * sC, 7), shr(cA * sB * sC, 14) - shr(sA * cC, 7)},
       {-sB, shr(cB * cC, 7), shr(cB * sC, 7)},
       {shr(cB * sA, 7), shr(sA * sB * cC, 14) - shr(cA * sC, 7), shr(cA * cC, 7) + shr(sA * sB * sC, 14)}}};
  EXPECT_EQ(r.matrix(), want);
  b.program->store.addVertex(-300, 250, 123);
  r.renderRotated();
  const Vertex& v = b.program->store.vertices[1];
  const int32_t rotX = shr(want[0][0] * -300 + want[0][1] * 250 + want[0][2] * 123, 7);
  const int32_t rotY = shr(want[1][0] * -300 + want[1][1] * 250 + want[1][2] * 123, 7);
  const int32_t rotZ = shr(want[2][0] * -300 + want[2][1] * 250 + want[2][2] * 123, 7);
  EXPECT_EQ(v.rotX, rotX);
  EXPECT_EQ(v.rotY, rotY);
  EXPECT_EQ(v.rotZ, rotZ);
  const double f = 600.0 / (1200.0 - rotY);
  EXPECT_EQ(v.screenX, 100 - RoundAway(rotX * f));
  EXPECT_EQ(v.screenY, 100 - RoundAway(rotZ * f));
}

TEST(RotationKeys, AnglesStayWithinOneTurn) {
  testing::BareModeler b;
  RotatingView& r = b.program->rotation;
  r.angleY = -30;
  const int32_t expected[] = {-22, -14, -6, 2, 10};
  for (int32_t e : expected) {
    r.applyKey('6');
    EXPECT_EQ(r.angleY, e);
  }
  r.angleY = 354;
  r.applyKey('6');
  EXPECT_EQ(r.angleY, 2);  // 362 rem 360
  r.applyKey('4');
  EXPECT_EQ(r.angleY, -6);
  r.angleY = -354;
  r.applyKey('4');
  EXPECT_EQ(r.angleY, -2);

  struct Case {
    uint8_t key;
    int32_t y, z, x;
  } cases[] = {{'1', 0, 8, 0}, {'9', 0, -8, 0}, {'2', 0, 0, 8}, {'8', 0, 0, -8}, {'g', 0, 0, 0}, {'5', 0, 0, 0},
               {71, 0, 0, 0}};
  for (const Case& c : cases) {
    r.angleY = r.angleZ = r.angleX = 0;
    r.applyKey(c.key);
    EXPECT_EQ(r.angleY, c.y) << int(c.key);
    EXPECT_EQ(r.angleZ, c.z) << int(c.key);
    EXPECT_EQ(r.angleX, c.x) << int(c.key);
  }
  r.angleY = 40;
  r.angleZ = -70;
  r.angleX = 30;
  r.applyKey('G');
  EXPECT_EQ(r.angleY, 0);
  EXPECT_EQ(r.angleZ, 0);
  EXPECT_EQ(r.angleX, 0);
}

// Two overlapping squares after "G": the nearer (larger y) is painted last.
// The sort is stable for equal keys and starts from the last order.
TEST(RotatingFill, BackToFrontAndCulling) {
  testing::BareModeler b;
  Modeler& m = *b.program;
  RotatingView& r = m.rotation;
  r.angleY = r.angleZ = r.angleX = 0;
  Graph& g = b.dos.graph;
  g.SetViewPort(290, 248, 490, 448, true);
  const auto clear = [&g] {
    g.SetFillStyle(SolidFill, 7);
    g.Bar(0, 0, 200, 200);
  };

  // Near square first in the table (y = 300), far one second (y = -300).
  for (int16_t y : {300, -300}) {
    b.program->store.addVertex(-40, y, -40);
    b.program->store.addVertex(40, y, -40);
    b.program->store.addVertex(40, y, 40);
    b.program->store.addVertex(-40, y, 40);
  }
  b.AddFace(4, {1, 2, 3, 4, 1});
  b.AddFace(2, {5, 6, 7, 8, 5});
  r.renderRotated();
  EXPECT_EQ(m.store.drawOrder[1], 2);
  EXPECT_EQ(m.store.drawOrder[2], 1);
  EXPECT_EQ(b.Pixel(390, 348), 4);  // the centre shows the near face
  EXPECT_EQ(g.GetViewSettings().x1, 290);

  // Cull mark: a face is left out when its orientation equals the mark.
  const uint8_t o = m.store.orientation[1];
  ASSERT_TRUE(o == 0 || o == 1);
  m.store.cullMarks[1] = int8_t(o);
  clear();
  r.renderRotated();
  EXPECT_EQ(b.Pixel(390, 348), 2);  // the far face shows through
  // Turned half round, the face shows its other side and is painted again.
  r.angleZ = 180;
  clear();
  r.renderRotated();
  EXPECT_NE(m.store.orientation[1], o);
  EXPECT_EQ(m.store.drawOrder[1], 1);  // now the first square is the far one
  EXPECT_EQ(b.Pixel(390, 348), 2);     // and the second covers it
  m.store.cullMarks[2] = int8_t(m.store.orientation[2]);
  clear();
  r.renderRotated();
  EXPECT_EQ(b.Pixel(390, 348), 4);
  m.store.cullMarks[1] = -1;
  m.store.cullMarks[2] = -1;
  clear();
  r.renderRotated();
  EXPECT_EQ(b.Pixel(390, 348), 2);  // -1: always painted
}

// The rotating view's viewport, all angles 0, and vertices 1..4 at the
// corners of a square of side 80 round the centre, in the plane y = 0 it faces.
void FacingSquare(testing::BareModeler& b) {
  RotatingView& r = b.program->rotation;
  r.angleY = r.angleZ = r.angleX = 0;
  b.dos.graph.SetViewPort(290, 248, 490, 448, true);
  b.program->store.addVertex(-40, 0, -40);
  b.program->store.addVertex(40, 0, -40);
  b.program->store.addVertex(40, 0, 40);
  b.program->store.addVertex(-40, 0, 40);
}

// Faces with fewer than three slots, or naming a vertex outside 1..1000, are
// neither keyed nor painted; the others are.
TEST(RotatingFill, SkipsFacesItCannotRead) {
  testing::BareModeler b;
  Modeler& m = *b.program;
  FacingSquare(b);
  b.AddFace(5, {1, 3});             // two slots
  b.AddFace(6, {1, 2, 1001, 4});    // index past the table
  b.AddFace(9, {1, 2, 3, 0});       // index 0
  m.store.depthKeys[1] = m.store.depthKeys[2] = m.store.depthKeys[3] = 77;
  m.rotation.renderRotated();
  for (int f = 1; f <= 3; ++f) EXPECT_EQ(m.store.depthKeys[f], 77) << f;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(b.Pixel(x, y), 0) << x << "," << y;
  b.AddFace(3, {1, 2, 3, 4, 1});
  m.rotation.renderRotated();
  EXPECT_EQ(b.Pixel(390, 348), 3);
}

// Undoing the last face: the order is reset and only the remaining faces paint.
TEST(RotatingFill, SmallerFaceTablePaintsOnlyItsFaces) {
  testing::BareModeler b;
  Modeler& m = *b.program;
  FacingSquare(b);
  b.program->store.addVertex(-80, 100, -80);
  b.program->store.addVertex(-60, 100, -80);
  b.program->store.addVertex(-60, 100, -60);
  b.AddFace(3, {1, 2, 3, 4, 1});
  b.AddFace(12, {5, 6, 7, 5});
  m.rotation.renderRotated();
  ASSERT_EQ(m.store.drawOrder[2], 2);
  --m.store.faceCount;
  m.store.resetDrawOrder();
  b.dos.graph.SetFillStyle(SolidFill, 0);
  b.dos.graph.Bar(0, 0, 200, 200);
  m.rotation.renderRotated();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_NE(b.Pixel(x, y), 12) << x << "," << y;
}

}  // namespace
}  // namespace grani
