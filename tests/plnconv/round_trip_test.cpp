// .pln -> .obj -> .pln gives the model back byte for byte, the .obj is laid
// out as other tools expect (one element per face, materials per colour),
// and an edited .obj falls back to its geometry with a note.
#include <gtest/gtest.h>

#include "tests/plnconv/plnconv_fixture.h"
#include "toolkit/model_file.h"

namespace grani::plnconv::testing {
namespace {

// Faces of every short shape: no index, one, two, two with the closing
// repeat, an open triangle, and longer ones with repeats; colours outside
// 0..15 and every kind of cull mark.
std::string ShortFacesModel() {
  return ModelText({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {-32768, 32767, -5}, {50, 50, 80}},
                   {
                       {7},                    // no index: no element
                       {4, 5},                 // one corner
                       {2, 1, 2},              // two corners
                       {2, 3, 4, 3},           // two corners, closed
                       {14, 1, 2, 3},          // an open triangle
                       {23, 1, 2, 3, 4, 1},    // colour 23 shows as 7
                       {-1, 1, 6, 1, 2, 1},    // a repeat inside; colour -1 shows as 15
                       {12, 1, 2, 3, 4, 5, 6}, // six corners, open
                   },
                   {-1, 0, 1, -1, 1, -1, 5, -128});
}

TEST_F(PlnconvTest, PlnToObjToPlnGivesTheSameBytes) {
  const struct {
    const char* name;
    std::string model;
  } cases[] = {
      {"spiral", SpiralText()},
      {"rotbody", RotBodyText()},
      {"short faces", ShortFacesModel()},
      {"empty", ModelText({}, {}, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.model.empty());
    const ModelRead read = ParseModel(c.model, kModelerLimits);
    ASSERT_FALSE(read.Refused());
    WriteFile("m.pln", c.model);
    const Result toObj = Run({"m.pln", "m.obj"});
    ASSERT_EQ(toObj.status, 0) << toObj.err;
    EXPECT_EQ(toObj.err, "");
    ASSERT_TRUE(HasFile("m.mtl"));
    const Result back = Run({"m.obj", "back.pln"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    EXPECT_NE(back.out.find("exact faces"), std::string::npos) << back.out;
    EXPECT_EQ(ReadFile("back.pln"), c.model);
  }
}

TEST_F(PlnconvTest, ObjHasOneElementPerFaceAndAMaterialPerColourChange) {
  WriteFile("short.pln", ShortFacesModel());
  ASSERT_EQ(Run({"short.pln", "short.obj"}).status, 0);
  EXPECT_EQ(ReadFile("short.obj"),
            "# A grani model (.pln) as Wavefront OBJ, written by plnconv. Coordinates as in\n"
            "# the model (z is up). The \"# pln\" comments keep each face exactly (colour,\n"
            "# index count, indices, cull mark): plnconv reads them back to .pln.\n"
            "# pln model 6 8\n"
            "mtllib short.mtl\n"
            "v 0 0 0\n"
            "v 100 0 0\n"
            "v 100 100 0\n"
            "v 0 100 0\n"
            "v -32768 32767 -5\n"
            "v 50 50 80\n"
            "# pln face 7 0 -1\n"
            "# pln face 4 1 5 0\n"
            "usemtl red\n"
            "l 5 5\n"
            "# pln face 2 2 1 2 1\n"
            "usemtl green\n"
            "l 1 2\n"
            "# pln face 2 3 3 4 3 -1\n"
            "l 3 4\n"
            "# pln face 14 3 1 2 3 1\n"
            "usemtl yellow\n"
            "f 1 2 3\n"
            "# pln face 23 5 1 2 3 4 1 -1\n"
            "usemtl lightgray\n"
            "f 1 2 3 4\n"
            "# pln face -1 5 1 6 1 2 1 5\n"
            "usemtl white\n"
            "f 1 6 2\n"
            "# pln face 12 6 1 2 3 4 5 6 -128\n"
            "usemtl lightred\n"
            "f 1 2 3 4 5 6\n");
  const std::string mtl = ReadFile("short.mtl");
  EXPECT_NE(mtl.find("newmtl black\nKa 0.000000 0.000000 0.000000\nKd 0.000000 0.000000 0.000000\n"), std::string::npos);
  EXPECT_NE(mtl.find("newmtl brown\nKa 0.000000 0.000000 0.000000\nKd 0.666667 0.333333 0.000000\n"), std::string::npos);
  EXPECT_NE(mtl.find("newmtl white\nKa 0.000000 0.000000 0.000000\nKd 1.000000 1.000000 1.000000\n"), std::string::npos);
}

// Without its .mtl the comments still give every colour back: a face with
// no known material contradicts none.
TEST_F(PlnconvTest, TheExactFacesComeBackWithoutTheMtl) {
  WriteFile("short.pln", ShortFacesModel());
  ASSERT_EQ(Run({"short.pln", "short.obj"}).status, 0);
  std::filesystem::remove(Path("short.mtl"));
  const Result back = Run({"short.obj", "back.pln"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_NE(back.err.find("short.obj: reader: material file short.mtl not found"), std::string::npos) << back.err;
  EXPECT_EQ(ReadFile("back.pln"), ShortFacesModel());
}

// Edits that break what the comments describe: the faces then come from the
// geometry (closed, cull mark -1, lines left out), with a note naming the
// line.
TEST_F(PlnconvTest, AnEditedObjIsTakenFromItsGeometryWithANote) {
  const std::string model = ModelText({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                                      {{9, 1, 2, 3, 4, 1}, {2, 1, 3}, {4, 2, 3, 4}}, {1, 0, 1});
  WriteFile("m.pln", model);
  ASSERT_EQ(Run({"m.pln", "m.obj"}).status, 0);
  const std::string obj = ReadFile("m.obj");
  // Line 10 is the first face's comment, 12 its "f 1 2 3 4"; 13 the line's
  // comment; 16 the last face's comment, 17 its "usemtl red", 18 its "f 2 3 4".
  const struct {
    const char* what;
    std::string from, to;
    std::string note;
    std::string pln;
  } cases[] = {
      {"corners changed", "f 1 2 3 4\n", "f 4 3 2 1\n", "m.obj:12: the face differs from its comment on line 10",
       ModelText({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{9, 4, 3, 2, 1, 4}, {4, 2, 3, 4, 2}},
                 {-1, -1})},
      {"material changed", "usemtl red\n", "usemtl blue\n", "m.obj:18: the face's material differs from the colour of its comment on line 16",
       ModelText({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{9, 1, 2, 3, 4, 1}, {1, 2, 3, 4, 2}},
                 {-1, -1})},
      {"vertex added", "v 0 10 0\n", "v 0 10 0\nv 5 5 5\n", "m.obj:4: the model comment counts 4 vertices, the file has 5",
       ModelText({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 5}},
                 {{9, 1, 2, 3, 4, 1}, {4, 2, 3, 4, 2}}, {-1, -1})},
      {"comment broken", "# pln face 2 2 1 3 0\n", "# pln face 2 2 1\n", "m.obj:13: a face comment is",
       ModelText({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{9, 1, 2, 3, 4, 1}, {4, 2, 3, 4, 2}},
                 {-1, -1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string edited = obj;
    const size_t at = edited.find(c.from);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, c.from.size(), c.to);
    WriteFile("edited.obj", edited);
    const Result r = Run({"edited.obj", "e.pln"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string note = c.note;
    note.replace(0, 5, "edited.obj");
    EXPECT_NE(r.err.find(note), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the faces are taken from the geometry instead"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1 line(s) (l) and 0 point(s) (p) left out"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile("e.pln"), c.pln);
  }
}

}  // namespace
}  // namespace grani::plnconv::testing
