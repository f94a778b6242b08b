// Another tool reads the .obj: assimp's importer finds one face per element
// of the model, their corners, and (joining equal vertices of one material)
// every vertex. Skipped when assimp is not installed.
#include <gtest/gtest.h>

#include <regex>

#include "tests/plnconv/plnconv_fixture.h"

namespace grani::plnconv::testing {
namespace {

class AssimpTest : public PlnconvTest {
 protected:
  void SetUp() override {
    PlnconvTest::SetUp();
    if (Shell("command -v assimp").status != 0) GTEST_SKIP() << "assimp (assimp-utils) is not installed";
  }
  // The number after "NAME:" in assimp's summary of the file.
  long Count(const std::string& summary, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(summary, m, std::regex(name + ":\\s+([0-9]+)"))) {
      ADD_FAILURE() << name << " not in: " << summary;
      return -1;
    }
    return std::stol(m[1]);
  }
  std::string Info(const std::string& file, bool raw) {
    const Result r = Shell("assimp info " + file + (raw ? " -r" : "") + " -s");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return r.out;
  }
};

// Raw, assimp's OBJ importer gives each corner of each element a vertex of
// its own, so it counts the elements and their corners.
TEST_F(AssimpTest, EveryElementAndCornerIsRead) {
  WriteFile("spiral.pln", SpiralText());
  ASSERT_EQ(Run({"spiral.pln", "spiral.obj"}).status, 0);
  const std::string spiral = Info("spiral.obj", true);
  EXPECT_EQ(Count(spiral, "Faces"), 792);         // each a closed quadrilateral
  EXPECT_EQ(Count(spiral, "Vertices"), 4 * 792);  // its four corners

  // Elements of one and two corners are lines, a face without indices none.
  WriteFile("short.pln", ModelText({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}},
                                   {{7}, {1, 2}, {2, 1, 2, 1}, {3, 1, 2, 3, 4}, {4, 1, 2, 3, 1}}, {-1, -1, -1, 1, 1}));
  ASSERT_EQ(Run({"short.pln", "short.obj"}).status, 0);
  const std::string shorts = Info("short.obj", true);
  EXPECT_EQ(Count(shorts, "Faces"), 4);
  EXPECT_EQ(Count(shorts, "Vertices"), 2 + 2 + 4 + 3);
}

// With its usual processing (equal vertices of a mesh joined, polygons
// triangulated), a cube of one colour has its 8 vertices and 12 triangles.
TEST_F(AssimpTest, ACubeOfOneColourHasItsEightVertices) {
  WriteFile("cube.pln", ModelText({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0},
                                   {0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}},
                                  {{7, 1, 2, 3, 4, 1}, {7, 5, 8, 7, 6, 5}, {7, 1, 5, 6, 2, 1},
                                   {7, 2, 6, 7, 3, 2}, {7, 3, 7, 8, 4, 3}, {7, 5, 1, 4, 8, 5}},
                                  {-1, -1, -1, -1, -1, -1}));
  ASSERT_EQ(Run({"cube.pln", "cube.obj"}).status, 0);
  const std::string cube = Info("cube.obj", false);
  EXPECT_EQ(Count(cube, "Meshes"), 1);
  EXPECT_EQ(Count(cube, "Vertices"), 8);
  EXPECT_EQ(Count(cube, "Faces"), 12);
}

}  // namespace
}  // namespace grani::plnconv::testing
