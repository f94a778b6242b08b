// The two generators on the viewer's tables, without the prompt or the
// capture: the function surface of a checked formula (rings, radii, failed
// and oversized samples) and the surface of revolution of a profile.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "backends/headless/headless_backend.h"
#include "platform/dos.h"
#include "viewer/formula/function_surface.h"
#include "viewer/formula/rot_body.h"
#include "viewer/viewer.h"

namespace grani {
namespace {

// round(cos θ × r) and round(sin θ × r) for step j of 15, worked out here.
int ExpectedCos(int j, double r) { return int(std::round(std::cos(j * 2 * std::numbers::pi / 15) * r)); }
int ExpectedSin(int j, double r) { return int(std::round(std::sin(j * 2 * std::numbers::pi / 15) * r)); }

class Generators : public ::testing::Test {
 protected:
  HeadlessBackend backend{""};
  Dos dos{backend};
  Viewer viewer{dos};

  void BuildFormula(const char* formula) {
    viewer.evaluator.SetCurrentExpression(formula);
    ASSERT_TRUE(viewer.evaluator.CheckCurrentExpression()) << viewer.evaluator.FirstError();
    BuildFunctionSurface(viewer.evaluator, viewer.modelSink);
  }
  // Every vertex of ring i (0-based) of 15 lies at x = xi with radius r.
  void ExpectFunctionRing(int i, int xi, double r) {
    SCOPED_TRACE("ring " + std::to_string(i) + ", radius " + std::to_string(r));
    for (int j = 1; j <= 15; ++j) {
      const ViewPoint& v = viewer.Vertices[15 * i + j];
      EXPECT_EQ(v.x, xi);
      EXPECT_EQ(v.y, ExpectedCos(j, r)) << "step " << j;
      EXPECT_EQ(v.z, ExpectedSin(j, r)) << "step " << j;
    }
  }
  // Faces 1..count: colour 1, k q q+15 k+15 k, the cull mark, DrawOrder k.
  void ExpectBandFaces(int count, int8_t mark) {
    for (int k = 1; k <= count; ++k) {
      SCOPED_TRACE("face " + std::to_string(k));
      const int j = (k - 1) % 15 + 1;
      const int q = j < 15 ? k + 1 : k - 14;
      const Face& f = viewer.Faces[k];
      EXPECT_EQ(f.colour, 1);
      ASSERT_EQ(f.count, 5);
      EXPECT_EQ(f.index[1], k);
      EXPECT_EQ(f.index[2], q);
      EXPECT_EQ(f.index[3], q + 15);
      EXPECT_EQ(f.index[4], k + 15);
      EXPECT_EQ(f.index[5], k);
      EXPECT_EQ(viewer.CullMarks[k], mark);
      EXPECT_EQ(viewer.DrawOrder[k], k);
    }
  }
};

TEST_F(Generators, ConstantFormulaGivesACylinder) {
  for (int k = 1; k <= 800; ++k) viewer.DrawOrder[k] = int16_t(801 - k);  // a previous frame's order
  BuildFormula("10");
  EXPECT_EQ(viewer.VertexCount, 90);
  EXPECT_EQ(viewer.FaceCount, 75);
  for (int i = 0; i <= 5; ++i) ExpectFunctionRing(i, -100 + 40 * i, 10);
  ExpectBandFaces(75, -1);
  EXPECT_EQ(viewer.DrawOrder[76], 801 - 76);  // slots beyond the model are left alone
}

TEST_F(Generators, FormulaXPutsNegativeRingsOpposite) {
  BuildFormula("x");
  const int xs[] = {-100, -60, -20, 20, 60, 100};
  for (int i = 0; i < 6; ++i) ExpectFunctionRing(i, xs[i], xs[i]);
  // The last point of a ring lies at θ = 2π: (20, 20, 0) and (-20, -20, 0).
  EXPECT_EQ(viewer.Vertices[15 * 3 + 15].y, 20);
  EXPECT_EQ(viewer.Vertices[15 * 2 + 15].y, -20);
  for (int j = 1; j <= 15; ++j) {
    EXPECT_EQ(viewer.Vertices[15 * 2 + j].y, -viewer.Vertices[15 * 3 + j].y);
    EXPECT_EQ(viewer.Vertices[15 * 2 + j].z, -viewer.Vertices[15 * 3 + j].z);
  }
}

struct RadiusCase {
  const char* formula;
  double radii[6];  // at x = -100, -60, -20, 20, 60, 100
};

// Each row: a formula and the ring radii it gives. Failed samples (ln of a
// negative, division by zero) and rings beyond the 16-bit coordinates
// (x^3 past 32767, x^5 everywhere) get radius 0.
const RadiusCase kRadii[] = {
    {"ln(x)", {0, 0, 0, std::log(20.0), std::log(60.0), std::log(100.0)}},
    {"1/(x-20)", {-1 / 120.0, -1 / 80.0, -1 / 40.0, 0, 1 / 40.0, 1 / 80.0}},
    {"x^3", {0, 0, 8000, 8000, 0, 0}},
    {"x^5", {0, 0, 0, 0, 0, 0}},
    {"0-x*x", {-10000, -3600, -400, -400, -3600, -10000}},
};

TEST_F(Generators, FailedAndOversizedSamplesGetRadiusZero) {
  for (const RadiusCase& c : kRadii) {
    SCOPED_TRACE(c.formula);
    BuildFormula(c.formula);
    for (int i = 0; i < 6; ++i) ExpectFunctionRing(i, -100 + 40 * i, c.radii[i]);
  }
}

TEST_F(Generators, FunctionValueIsZeroWhereTheEvaluationFails) {
  viewer.evaluator.SetCurrentExpression("ln(x)");
  ASSERT_TRUE(viewer.evaluator.CheckCurrentExpression());
  EXPECT_EQ(FunctionValue(viewer.evaluator, -5), 0);
  EXPECT_NEAR(FunctionValue(viewer.evaluator, 5), std::log(5.0), 1e-12);
}

Profile MakeProfile(std::initializer_list<ProfileEntry> points) {
  Profile p;
  for (const ProfileEntry& e : points) p.entries[++p.n] = e;
  p.entries[p.n + 1] = p.entries[1];
  return p;
}

TEST_F(Generators, OnePointProfileGivesTwoIdenticalRings) {
  BuildRotBody(viewer.modelSink, MakeProfile({{70, 80}}));
  EXPECT_EQ(viewer.VertexCount, 30);
  EXPECT_EQ(viewer.FaceCount, 15);
  for (int j = 1; j <= 15; ++j) {
    const ViewPoint& v = viewer.Vertices[j];
    EXPECT_EQ(v.x, ExpectedCos(j, 80));
    EXPECT_EQ(v.y, ExpectedSin(j, 80));
    EXPECT_EQ(v.z, 70);
    const ViewPoint& w = viewer.Vertices[15 + j];
    EXPECT_EQ(std::tuple(w.x, w.y, w.z), std::tuple(v.x, v.y, v.z));
  }
  ExpectBandFaces(15, 1);
}

TEST_F(Generators, FourteenPointProfileClosesOnItsFirstRing) {
  Profile p;
  for (int i = 1; i <= 14; ++i) p.entries[++p.n] = ProfileEntry{int16_t(150 - 20 * i), int16_t(10 * i - 60)};
  p.entries[15] = p.entries[1];
  BuildRotBody(viewer.modelSink, p);
  EXPECT_EQ(viewer.VertexCount, 225);
  EXPECT_EQ(viewer.FaceCount, 210);
  for (int i = 1; i <= 14; ++i) {
    for (int j = 1; j <= 15; ++j) {
      const ViewPoint& v = viewer.Vertices[(i - 1) * 15 + j];
      EXPECT_EQ(v.x, ExpectedCos(j, p.entries[i].radius));
      EXPECT_EQ(v.y, ExpectedSin(j, p.entries[i].radius));
      EXPECT_EQ(v.z, p.entries[i].height);
    }
  }
  for (int j = 1; j <= 15; ++j) {
    const ViewPoint &first = viewer.Vertices[j], &last = viewer.Vertices[14 * 15 + j];
    EXPECT_EQ(std::tuple(last.x, last.y, last.z), std::tuple(first.x, first.y, first.z));
  }
  ExpectBandFaces(210, 1);
}

}  // namespace
}  // namespace grani
