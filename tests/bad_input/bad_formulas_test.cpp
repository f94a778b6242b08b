// Bad formulas typed into the viewer's "func" prompt over a model of four
// vertices: too long for the line, nested deeper than the line holds, junk,
// empty, cancelled, and values the model's coordinates cannot hold. A
// formula that fails the check leaves the model and shows " f...k !"; one
// that passes gives the surface of 90 vertices, its failed rings at radius 0.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/bad_input/bad_input_support.h"

namespace grani::bad_input {
namespace {

struct Row {
  const char* what;
  std::string keys;  // script lines after the click on "func"
  bool surface;      // the check passes and the surface replaces the model
  size_t kept;       // characters of the formula the line keeps
  int radius;        // of the ring at x = 100 (every ring for the rows below)
};

std::string Chain(int operands) {
  std::string s = "x";
  for (int i = 1; i < operands; ++i) s += "+x";
  return s;
}
std::string Nested(int depth) { return std::string(size_t(depth), '(') + "x" + std::string(size_t(depth), ')'); }

std::vector<Row> Rows() {
  return {
      // 255 typed: the line keeps 253, "x+...+x" still; the 254th key ends it.
      {"a 255-character formula", "type " + Chain(128) + "\n", true, 253, 12700},
      {"deep parentheses, 126 levels", "type " + Nested(126) + "\nkey Enter\n", true, 253, 100},
      {"deeper than the line holds, 127 levels", "type " + Nested(127) + "\n", false, 253, 0},
      {"junk", "type ж(x)) + 1\nkey Enter\n", false, 9, 0},
      {"an empty formula", "key Enter\n", false, 0, 0},
      {"Esc", "type sin(x\nkey Esc\n", false, 3, 0},
      {"values beyond 16 bits", "type x^5\nkey Enter\n", true, 3, 0},
      {"a value beyond the reals", "type x^1000\nkey Enter\n", true, 6, 0},
      {"a division by zero at every point", "type 1/(x-x)\nkey Enter\n", true, 7, 0},
  };
}

using BadFormula = InFolder<Row>;

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

TEST_P(BadFormula, FuncKeepsTheModelOrBuildsTheSurface) {
  const Row& row = GetParam();
  folder_.Write("m.pln", ModelOf(4, 1));
  ProgramRun<Viewer> run("wait 200\nshot before\nclick 14 51\n" + row.keys + "wait 300\nshot after\n",
                         {.folder = folder_.path(), .args = {"m.pln"}});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << row.what;
  const Viewer& v = *run.program;
  // The "esc" of the cancel stands where the formula would.
  EXPECT_EQ(v.evaluator.CurrentExpression().size(), row.what == std::string("Esc") ? 3 : row.kept) << row.what;
  if (!row.surface) {
    EXPECT_EQ(v.VertexCount, 4) << row.what;
    EXPECT_EQ(v.Vertices[2].x, 2) << row.what;
    EXPECT_TRUE(TextDrawn(run.Shot("before"), run.Shot("after"), 0, 0, 15, " f...k !"_cp)) << row.what;
    return;
  }
  ASSERT_EQ(v.VertexCount, 90) << row.what;
  EXPECT_EQ(v.FaceCount, 75) << row.what;
  // Ring 5 lies at x = 100; its first point is at angle 24 degrees.
  const ViewPoint& p = v.Vertices[5 * 15 + 1];
  EXPECT_EQ(p.x, 100) << row.what;
  EXPECT_EQ(std::lround(std::hypot(p.y, p.z)), row.radius) << row.what;
  EXPECT_FALSE(TextDrawn(run.Shot("before"), run.Shot("after"), 0, 0, 15, " f...k !"_cp)) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Rows, BadFormula, ::testing::ValuesIn(Rows()), RowName<Row>);

}  // namespace
}  // namespace grani::bad_input
