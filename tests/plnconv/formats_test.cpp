// Every format plnconv writes through assimp: read back by assimp's own
// importer the model has the same vertex positions and its faces (or their
// triangles) the same corners, turning the same way; read back through
// plnconv it is the source's geometry again. Bad files of each format are
// refused with one line naming the file, and nothing is written.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "model_import/contained_read.h"
#include "model_import/obj_line_scan.h"
#include "plnconv/model_export.h"
#include "tests/plnconv/plnconv_fixture.h"
#include "tests/support/program_run.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"

namespace grani::plnconv::testing {
namespace {


using Position = std::array<long, 3>;
using Cycle = std::vector<Position>;
// A face as its colour (-1: not compared) and its corners, turned to start
// at the least corner so that equal cycles compare equal.
using ColouredCycle = std::pair<int, Cycle>;

Cycle Normalised(Cycle c) {
  std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
  return c;
}

// The faces of a .pln as a format gets them: each turned the way the
// programs draw it (mark 0 reversed), as triangles of a fan where asked.
std::multiset<ColouredCycle> SourceFaces(const ModelRead& m, bool triangles, bool colours) {
  std::multiset<ColouredCycle> faces;
  for (size_t f = 0; f < m.faces.size(); ++f) {
    std::vector<int16_t> corners = model_import::FaceCorners(m.faces[f]);
    if (corners.size() < 3) continue;
    if (m.cullMarks[f] == 0) std::reverse(corners.begin(), corners.end());
    Cycle c;
    for (const int16_t v : corners) {
      const ModelVertex& p = m.vertices[size_t(v - 1)];
      c.push_back({p.x, p.y, p.z});
    }
    const int colour = colours ? m.faces[f].colour & 15 : -1;
    if (!triangles) {
      faces.insert({colour, Normalised(c)});
      continue;
    }
    for (size_t j = 1; j + 1 < c.size(); ++j) faces.insert({colour, Normalised({c[0], c[j], c[j + 1]})});
  }
  return faces;
}

std::set<Position> Positions(const std::multiset<ColouredCycle>& faces) {
  std::set<Position> all;
  for (const auto& [colour, c] : faces) all.insert(c.begin(), c.end());
  return all;
}

// What assimp's importer reads of the file, each mesh placed by its nodes.
std::multiset<ColouredCycle> AssimpFaces(const std::filesystem::path& file, std::string* error) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(file.string(), aiProcess_PreTransformVertices);
  std::multiset<ColouredCycle> faces;
  if (scene == nullptr) {
    *error = importer.GetErrorString();
    return faces;
  }
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh& mesh = *scene->mMeshes[m];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      Cycle c;
      for (unsigned j = 0; j < mesh.mFaces[f].mNumIndices; ++j) {
        const aiVector3D& p = mesh.mVertices[mesh.mFaces[f].mIndices[j]];
        c.push_back({std::lround(p.x), std::lround(p.y), std::lround(p.z)});
      }
      faces.insert({-1, Normalised(c)});
    }
  }
  return faces;
}

// Whether a format's files keep each face's material: STL and PLY hold no
// colours; the library's X writer does not write them back readably and its
// 3MF writer loses all but the brightest components.
enum class Colours { Kept, None, Unreliable };
Colours ColoursOf(const std::string& id) {
  if (id == "stl" || id == "stlb" || id == "ply" || id == "plyb") return Colours::None;
  if (id == "x" || id == "3mf") return Colours::Unreliable;
  return Colours::Kept;
}

// Two faces of one quadrilateral of each kind of mark: drawn always (-1),
// drawn when seen turning clockwise (0), counter-clockwise (1).
std::string FacingModel() {
  return ModelText({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 100}, {100, 0, 100}},
                   {{2, 1, 2, 3, 4, 1}, {4, 1, 2, 6, 5, 1}, {14, 2, 3, 6, 2}}, {-1, 0, 1});
}

class FormatsTest : public PlnconvTest {
 protected:
  const std::vector<ExportFormat> formats_ = ExportFormats();
  const std::vector<std::pair<std::string, std::string>> models_ = {
      {"spiral", SpiralText()}, {"surface", RotBodyText()}, {"facing", FacingModel()}};
};

TEST_F(FormatsTest, EachFormatReadsBackThroughTheLibraryWithTheSameFaces) {
  ASSERT_GE(formats_.size(), 10u);
  for (const auto& [name, text] : models_) {
    WriteFile("m.pln", text);
    const ModelRead source = ParseModel(text, kModelerLimits);
    ASSERT_FALSE(source.Refused() || source.Damaged()) << name;
    for (const ExportFormat& format : formats_) {
      SCOPED_TRACE(name + " as " + format.id);
      const std::string out = "o." + format.extension;
      for (const auto& entry : std::filesystem::directory_iterator(dir_))
        if (entry.path().filename() != "m.pln") std::filesystem::remove(entry.path());
      const Result r = Run({"m.pln", out, "--format", format.id});
      ASSERT_EQ(r.status, 0) << r.err;
      // The output and, for glTF, its buffer: no other file is left.
      for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "m.pln" || name == "o.bin" || name.starts_with("o.")) << name;
      }
      std::string error;
      const auto read = AssimpFaces(Path(out), &error);
      ASSERT_EQ(error, "");
      const auto expected = SourceFaces(source, format.trianglesOnly, false);
      EXPECT_EQ(Positions(read), Positions(expected));
      EXPECT_EQ(read.size(), expected.size());
      EXPECT_TRUE(read == expected) << "a face's corners or their turn differ";
    }
  }
}

TEST_F(FormatsTest, EachFormatComesBackAsTheSameModel) {
  for (const auto& [name, text] : models_) {
    WriteFile("m.pln", text);
    const ModelRead source = ParseModel(text, kModelerLimits);
    for (const ExportFormat& format : formats_) {
      SCOPED_TRACE(name + " as " + format.id);
      const std::string out = "o." + format.extension;
      ASSERT_EQ(Run({"m.pln", out, "--format", format.id}).status, 0);
      const Result back = Run({out, "back.pln"});
      ASSERT_EQ(back.status, 0) << back.err;
      const ModelRead read = ParseModel(ReadFile("back.pln"), kModelerLimits);
      ASSERT_FALSE(read.Refused() || read.Damaged());
      // A split face is taken whole again: the faces, not their triangles.
      const bool colours = ColoursOf(format.id) == Colours::Kept;
      const auto got = SourceFaces(read, false, colours);
      const auto expected = SourceFaces(source, false, colours);
      EXPECT_EQ(read.vertices.size(), Positions(expected).size());
      EXPECT_TRUE(got == expected) << "the faces differ";
      if (ColoursOf(format.id) == Colours::None) {
        // Without materials every face has one colour: none is made up.
        for (const Face& f : read.faces) EXPECT_EQ(f.colour, read.faces.front().colour);
      }
    }
  }
}

// Faces of one or two corners are no surface: left out with a note.
TEST_F(FormatsTest, FacesWithoutASurfaceAreLeftOutWithANote) {
  WriteFile("m.pln", ModelText({{0, 0, 0}, {9, 0, 0}, {9, 9, 0}}, {{7, 1, 2, 3, 1}, {7, 1, 2}, {7, 3}}, {-1, -1, -1}));
  const Result r = Run({"m.pln", "m.stl"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("plnconv: m.stl: 2 face(s) of fewer than three corners left out"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "m.stl: 3 vertices, 1 triangles (stlb)\n");
}

std::string AsciiStl(const std::vector<std::array<std::string, 9>>& triangles) {
  std::string text = "solid t\n";
  for (const auto& t : triangles) {
    text += " facet normal 0 0 1\n  outer loop\n";
    for (int v = 0; v < 3; ++v) text += "   vertex " + t[3 * v] + " " + t[3 * v + 1] + " " + t[3 * v + 2] + "\n";
    text += "  endloop\n endfacet\n";
  }
  return text + "endsolid t\n";
}

TEST_F(FormatsTest, BadFilesOfEachFormatAreRefusedWithOneLine) {
  WriteFile("m.pln", SpiralText());
  struct Case {
    std::string file;
    std::string bytes;
    std::string error;  // after "plnconv: FILE: "
  };
  std::vector<Case> cases;
  for (const ExportFormat& format : formats_) {
    const std::string out = "whole." + format.extension;
    ASSERT_EQ(Run({"m.pln", out, "--format", format.id}).status, 0);
    const std::string whole = ReadFile(out);
    cases.push_back({"cut-" + format.id + "." + format.extension, whole.substr(0, whole.size() / 2),
                     format.id == "ply" ? "file ends early: its header declares " : "not read: "});
    std::string junk(3000, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919 + 13) % 251);
    cases.push_back({"junk-" + format.id + "." + format.extension, junk, "not read: "});
  }
  std::vector<std::array<std::string, 9>> far;
  for (int i = 0; i < 334; ++i) {
    const std::string x = std::to_string(3 * i);
    far.push_back({x, "0", "0", x, "1", "0", x, "0", "1"});
  }
  cases.push_back({"many.stl", AsciiStl(far), "1002 vertices and 334 faces; the model may have at most 1000 and 1000"});
  cases.push_back({"nan.stl", AsciiStl({{"0", "0", "0", "nan", "0", "0", "0", "1", "0"}}), "a coordinate that is not a number"});
  cases.push_back({"huge.stl", AsciiStl({{"0", "0", "0", "1e30", "0", "0", "0", "1", "0"}}), "vertex 2: x = 1.000000015e+30 does not fit 16 bits"});
  cases.push_back({"index.ply",
                   "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                   "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n",
                   "not read: "});
  cases.push_back({"empty.glb", "", "not read: "});
  // Three billion vertices declared: the library's reader would take many
  // gigabytes and seconds; kept apart, it runs out of its own memory.
  // A header without its end: the library's text PLY reader never stops; it
  // is stopped after its seconds.
  cases.push_back({"endless.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n0\n",
                   "not read: the reader took over 5 s and was stopped"});
  // Where the reading's memory is not bounded (AddressSanitizer), the
  // sanitizer's allocator ends it instead: still one line of refusal.
  cases.push_back({"claims.off", "OFF\n3535352353 6 0\n-0.5 -0.5 0.5\n0.5 -0.5 0.5\n",
                   model_import::kReadingMemoryBounded ? "not read: the reader ran out" : "not read: the reader "});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, c.bytes);
    std::filesystem::remove(Path("o.pln"));
    const Result r = Run({c.file, "o.pln"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("plnconv: " + c.file + ": " + c.error, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(HasFile("o.pln"));
  }
}

// A model far too small for the programs' units, as they come in 1-unit
// cubes: a note without options, --fit makes it that big about the origin.
TEST_F(FormatsTest, FitScalesTheLargestExtentAndCentres) {
  WriteFile("tiny.stl", AsciiStl({{"0", "0", "0", "1", "0", "0", "1", "0.5", "0.25"},
                                  {"0", "0", "0", "1", "0.5", "0.25", "0", "0.5", "0.25"}}));
  const Result plain = Run({"tiny.stl", "t.pln"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find("plnconv: tiny.stl: the model is 1 units across and shows as a dot; --fit 200"),
            std::string::npos)
      << plain.err;
  const Result fitted = Run({"tiny.stl", "t.pln", "--fit", "200"});
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  EXPECT_EQ(fitted.err, "");
  const ModelRead read = ParseModel(ReadFile("t.pln"), kModelerLimits);
  std::set<std::array<int32_t, 3>> points;
  for (const ModelVertex& v : read.vertices) points.insert({v.x, v.y, v.z});
  const std::set<std::array<int32_t, 3>> expected = {{-100, -50, -25}, {100, -50, -25}, {100, 50, 25}, {-100, 50, 25}};
  EXPECT_EQ(points, expected);
  // Two triangles of one flat quadrilateral are one face.
  EXPECT_EQ(read.faces.size(), 1u);
}

// A grid of 40 x 40 quadrilaterals is over the tables; --simplify brings it
// within them (the viewer's as well) and says what it cost.
TEST_F(FormatsTest, SimplifyBringsALargeModelWithinTheLimits) {
  std::string obj;
  for (int y = 0; y <= 40; ++y)
    for (int x = 0; x <= 40; ++x)
      obj += "v " + std::to_string(x * 10) + " " + std::to_string(y * 10) + " " +
             std::to_string(int(40 * std::sin(x / 6.0) * std::cos(y / 7.0))) + "\n";
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const int a = y * 41 + x + 1;
      obj += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + 42) + " " +
             std::to_string(a + 41) + "\n";
    }
  WriteFile("grid.obj", obj);
  const Result refused = Run({"grid.obj", "g.pln"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("grid.obj:1001: more than 1000 vertices"), std::string::npos) << refused.err;
  for (const bool viewer : {false, true}) {
    SCOPED_TRACE(viewer ? "viewer" : "modeler");
    std::vector<std::string> words{"grid.obj", "g.pln", "--simplify"};
    if (viewer) words.push_back("--viewer");
    const Result r = Run(words);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("plnconv: grid.obj: simplified: 1681 -> "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("borders kept"), std::string::npos) << r.err;
    const ModelLimits limits = viewer ? kViewerLimits : kModelerLimits;
    const ModelRead read = ParseModel(ReadFile("g.pln"), limits);
    EXPECT_FALSE(read.Refused() || read.Damaged());
    EXPECT_GT(read.faces.size(), size_t(limits.maxFaces) / 2);
    // The borders stay: the four corners of the grid are still vertices.
    std::set<std::array<int32_t, 2>> corners;
    for (const ModelVertex& v : read.vertices)
      if ((v.x == 0 || v.x == 400) && (v.y == 0 || v.y == 400)) corners.insert({v.x, v.y});
    EXPECT_EQ(corners.size(), 4u);
  }
}

// The viewer opens another tool's file at start-up as it opens a .pln,
// through the same reading with its own limits, and refuses what it cannot
// take with its message.
TEST_F(FormatsTest, TheViewerOpensOtherFormatsWithItsLimits) {
  WriteFile("spiral.pln", SpiralText());
  ASSERT_EQ(Run({"spiral.pln", "spiral.glb"}).status, 0);
  ASSERT_EQ(Run({"spiral.pln", "spiral.stl"}).status, 0);
  const ModelRead source = ParseModel(SpiralText(), kViewerLimits);
  std::string grid = "solid g\n";
  for (int i = 0; i < 801; ++i) {
    const std::string x = std::to_string(i % 40 * 10), y = std::to_string(i / 40 * 10);
    grid += "facet normal 0 0 1\nouter loop\nvertex " + x + " " + y + " 0\nvertex " + x + " " + y +
            " 9\nvertex " + x + " 9 " + y + "\nendloop\nendfacet\n";
  }
  WriteFile("big.stl", grid + "endsolid g\n");
  WriteFile("junk.stl", "this is no model");
  const struct {
    const char* file;
    std::string problem;
  } cases[] = {
      {"spiral.glb", ""},
      {"spiral.stl", ""},
      {"big.stl", "model refused: too many vertices"},
      {"junk.stl", "model refused: not a model it reads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    grani::testing::ProgramRun<Viewer> run("key Esc\n", {.folder = dir_, .args = {c.file}});
    const RunOutcome outcome = run.Run();
    const Viewer* const viewer = run.program.get();
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
    EXPECT_EQ(viewer->LoadProblem, c.problem);
    if (!c.problem.empty()) {
      EXPECT_EQ(viewer->VertexCount, 0);
      continue;
    }
    EXPECT_EQ(viewer->VertexCount, 800);
    EXPECT_EQ(viewer->FaceCount, 792);
    std::set<Position> shown, expected;
    for (int i = 1; i <= viewer->VertexCount; ++i) shown.insert({viewer->Vertices[i].x, viewer->Vertices[i].y, viewer->Vertices[i].z});
    for (const ModelVertex& v : source.vertices) expected.insert({v.x, v.y, v.z});
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
}  // namespace grani::plnconv::testing
