// The viewer's point pipeline: the sine/cosine tables, Rotate2D and the
// perspective projection of ViewPoint::Transform.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/heap.h"
#include "viewer/view/view_point.h"
#include "viewer/view/view_trig.h"

namespace grani {
namespace {

ViewParameters StartView() {
  ViewParameters v;
  v.CentreX = 320;
  v.CentreY = 140;
  v.PlaneDistance = 100;
  v.EyeDistance = 200;
  return v;
}

class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(trig.Build(heap)); }
  Heap heap;
  ViewTrig trig;
};

TEST_F(ProjectionTest, TablesAreChargedToTheHeapAndGivenBack) {
  Heap small(2 * ViewTrig::kTableBytes - 1);
  ViewTrig t;
  EXPECT_FALSE(t.Build(small));
  EXPECT_EQ(small.MaxAvail(), 2 * ViewTrig::kTableBytes - 1);  // nothing kept on failure

  EXPECT_EQ(heap.MaxAvail(), Heap::kDefaultBytes - 2 * ViewTrig::kTableBytes);
  trig.Release(heap);
  EXPECT_EQ(heap.MaxAvail(), Heap::kDefaultBytes);
  trig.Release(heap);  // a second release gives nothing back twice
  EXPECT_EQ(heap.MaxAvail(), Heap::kDefaultBytes);
}

TEST_F(ProjectionTest, AnglesAreReducedByTheTruncatingRemainder) {
  // angle, the degree whose entry it uses
  const int cases[][2] = {{0, 0}, {8, 8}, {368, 8}, {-368, -8}, {-8, -8}, {359, 359}, {-359, -359},
                          {360, 0}, {-720, 0}, {1000000, 1000000 % 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    const double radians = c[1] * std::numbers::pi / 180.0;
    EXPECT_DOUBLE_EQ(trig.TableSin(c[0]), std::sin(radians));
    EXPECT_DOUBLE_EQ(trig.TableCos(c[0]), std::cos(radians));
  }
  // -368 is the entry of -8, not of 352: the sign of the angle is kept.
  EXPECT_LT(trig.TableSin(-368), 0.0);
}

TEST_F(ProjectionTest, Rotate2DRoundsHalvesAwayFromZeroInto16Bits) {
  struct Case {
    int32_t angle;
    int16_t a, b;
    int16_t wantA, wantB;
  } const cases[] = {
      {0, 10, -7, 10, -7},
      {90, 10, 20, 20, -10},     // a' = b, b' = -a
      {-90, 10, 20, -20, 10},
      {180, 10, 20, -10, -20},
      {60, 1, 0, 1, -1},         // 0.5 -> 1, -0.866 -> -1
      {60, 3, 0, 2, -3},         // 1.5 -> 2, -2.598 -> -3
      {60, -3, 0, -2, 3},        // -1.5 -> -2
      {45, 32767, 32767, -19196, 0},  // 46340 wraps in 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const auto [a, b] = trig.Rotate2D(c.angle, c.a, c.b);
    EXPECT_EQ(a, c.wantA);
    EXPECT_EQ(b, c.wantB);
  }
}

// At angles 0 a vertex (x, y, z) lands at (320 - round(x k), 140 - round(z k))
// with k = 200 / |300 - y|, and at the eye's depth k is 1.
TEST_F(ProjectionTest, ProjectionAtAnglesZero) {
  struct Case {
    int16_t x, y, z;
    int16_t sx, sy;
  } const cases[] = {
      {30, 100, 40, 290, 100},    // depth 100: scale 1
      {-30, 100, -40, 350, 180},
      {30, 0, 40, 300, 113},      // k = 2/3: 20, 26.67
      {30, -100, 40, 305, 120},   // k = 1/2: 15, 20
      {3, -100, 5, 318, 137},     // 1.5 -> 2, 2.5 -> 3: halves away from zero
      {-3, -100, -5, 322, 143},
      {30, 200, 40, 260, 60},     // k = 2
      {30, 300, 40, 290, 100},    // at the eye: k = 1, no division by zero
      {30, 400, 40, 260, 60},     // beyond the eye: as far in front of it
      {0, 0, 0, 320, 140},
  };
  const ViewParameters view = StartView();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << "," << c.z);
    ViewPoint p;
    p.Init(c.x, c.y, c.z);
    p.Transform(view, trig);
    EXPECT_EQ(p.rx, c.x);
    EXPECT_EQ(p.ry, c.y);
    EXPECT_EQ(p.rz, c.z);
    EXPECT_EQ(p.sx, c.sx);
    EXPECT_EQ(p.sy, c.sy);
  }
}

// The three turns in their order: X in the x-z plane, then Y in the y-x plane,
// then Z in the z-y plane; 368 turns like 8.
TEST_F(ProjectionTest, TheThreeTurnsAndTheirOrder) {
  struct Case {
    int32_t ax, ay, az;
    int16_t rx, ry, rz;
  } const cases[] = {
      {90, 0, 0, 30, 20, -10},   // (rx, rz) = Rotate2D(90, x, z) = (z, -x)
      {0, 90, 0, -20, 10, 30},   // (ry, rx) = Rotate2D(90, y, x) = (x, -y)
      {0, 0, 90, 10, -30, 20},   // (rz, ry) = Rotate2D(90, z, y) = (y, -z)
      {90, 90, 0, -20, 30, -10},
      {90, 90, 90, -20, 10, 30},
  };
  const int16_t x = 10, y = 20, z = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ax << "," << c.ay << "," << c.az);
    ViewParameters view = StartView();
    view.AngleX = c.ax;
    view.AngleY = c.ay;
    view.AngleZ = c.az;
    ViewPoint p;
    p.Init(x, y, z);
    p.Transform(view, trig);
    EXPECT_EQ(p.rx, c.rx);
    EXPECT_EQ(p.ry, c.ry);
    EXPECT_EQ(p.rz, c.rz);
  }

  ViewParameters a = StartView(), b = StartView();
  a.AngleX = 368;
  a.AngleY = -368;
  b.AngleX = 8;
  b.AngleY = -8;
  ViewPoint pa, pb;
  pa.Init(57, -31, 88);
  pb.Init(57, -31, 88);
  pa.Transform(a, trig);
  pb.Transform(b, trig);
  EXPECT_EQ(pa.sx, pb.sx);
  EXPECT_EQ(pa.sy, pb.sy);
  EXPECT_EQ(pa.ry, pb.ry);
}

// Transform is the one virtual operation: a point type built on ViewPoint is
// transformed through it.
TEST_F(ProjectionTest, TransformIsCalledThroughTheVirtualTable) {
  struct Counting : ViewPoint {
    int calls = 0;
    void Transform(const ViewParameters& v, const ViewTrig& t) override {
      ++calls;
      ViewPoint::Transform(v, t);
    }
  } counting;
  ViewPoint& base = counting;
  counting.Init(1, 100, 2);
  base.Transform(StartView(), trig);
  EXPECT_EQ(counting.calls, 1);
  EXPECT_EQ(counting.sx, 319);
}

}  // namespace
}  // namespace grani
