// OBJ files of other tools as models: polygons closed or split into fans,
// colours from the materials, coordinates scaled and rounded, the limits,
// the errors with their lines, and results that the modeler and the viewer
// open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/disk.h"
#include "tests/plnconv/plnconv_fixture.h"
#include "tests/support/program_run.h"
#include "viewer/viewer.h"
#include "viewer/viewer_program.h"

namespace grani::plnconv::testing {
namespace {

constexpr std::string_view kColoursMtl =
    "newmtl warm\nKd 1 0 0\n"        // nearest: 4 (AA0000), not 12 (FF5555)
    "newmtl pale\nKd 0.9 0.9 0.2\n"  // nearest: 14 (FFFF55)
    "newmtl leaf\nKd 0 0.66 0\n"     // nearest: 2 (00AA00)
    "newmtl bare\n";                 // no Kd: black, 0

// A cube of side 2 about the origin, one material per pair of faces; the
// last pair names a material the .mtl lacks.
constexpr std::string_view kCubeObj =
    "# a cube\n"
    "mtllib colours.mtl\n"
    "o cube\n"
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
    "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "vn 0 0 1\n"
    "usemtl warm\n"
    "f 1//1 4//1 3//1 2//1\n"
    "f 5 6 7 8\n"
    "usemtl pale\n"
    "f 1/1 2/1 6/1 5/1\n"
    "f 2 3 7 6\n"
    "usemtl nosuch\n"
    "f 3 4 8 7\n"
    "f 4 1 5 8\n";

TEST_F(PlnconvTest, ACubeBecomesClosedFacesInTheColoursOfItsMaterials) {
  WriteFile("colours.mtl", kColoursMtl);
  WriteFile("cube.obj", kCubeObj);
  const Result r = Run({"cube.obj", "cube.pln", "--scale", "50"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "cube.pln: 8 vertices, 6 faces\n");
  EXPECT_NE(r.err.find("cube.obj: reader: material [ 'nosuch' ] not found in .mtl"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile("cube.pln"),
            ModelText({{-50, -50, -50}, {50, -50, -50}, {50, 50, -50}, {-50, 50, -50},
                       {-50, -50, 50}, {50, -50, 50}, {50, 50, 50}, {-50, 50, 50}},
                      {{4, 1, 4, 3, 2, 1}, {4, 5, 6, 7, 8, 5}, {14, 1, 2, 6, 5, 1}, {14, 2, 3, 7, 6, 2},
                       {7, 3, 4, 8, 7, 3}, {7, 4, 1, 5, 8, 4}},
                      {-1, -1, -1, -1, -1, -1}));
}

// Up to five corners make one face (five corners fill all six slots with the
// closing repeat); six or more a fan of triangles from the first corner.
// Relative (negative) indices count back from the last vertex read.
TEST_F(PlnconvTest, AHexagonIsSplitIntoAFanAndAPentagonIsKept) {
  WriteFile("colours.mtl", kColoursMtl);
  WriteFile("shapes.obj",
            "mtllib colours.mtl\n"
            "v 100 0 0\nv 50 87 0\nv -50 87 0\nv -100 0 0\nv -50 -87 0\nv 50 -87 0\n"
            "usemtl leaf\n"
            "f 1 2 3 4 5 6\n"
            "usemtl bare\n"
            "f 1 2 3 4 5\n"
            "f -3 -2 -1\n");
  const Result r = Run({"shapes.obj", "shapes.pln"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile("shapes.pln"),
            ModelText({{100, 0, 0}, {50, 87, 0}, {-50, 87, 0}, {-100, 0, 0}, {-50, -87, 0}, {50, -87, 0}},
                      {{2, 1, 2, 3, 1}, {2, 1, 3, 4, 1}, {2, 1, 4, 5, 1}, {2, 1, 5, 6, 1},
                       {0, 1, 2, 3, 4, 5, 1}, {0, 4, 5, 6, 4}},
                      {-1, -1, -1, -1, -1, -1}));
}

// Without a material a face is light grey; lines and points are left out
// with a note, as are faces of fewer than three corners.
TEST_F(PlnconvTest, FacesWithoutMaterialAreGreyAndOtherElementsAreLeftOut) {
  WriteFile("plain.obj", "v 0 0 0\nv 9 0 0\nv 0 9 0\nf 1 2 3\nl 1 2\np 3\nf 1 2\n");
  const Result r = Run({"plain.obj", "plain.pln"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("plain.obj:7: 1 face(s) of fewer than three corners left out"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("plain.obj: 1 line(s) (l) and 1 point(s) (p) left out"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile("plain.pln"), ModelText({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {{7, 1, 2, 3, 1}}, {-1}));
}

// Each coordinate times the scale, halves away from zero; what does not fit
// 16 bits is refused with its line, never wrapped.
TEST_F(PlnconvTest, CoordinatesAreScaledRoundedAndRefusedOutside16Bits) {
  const struct {
    const char* x;
    const char* scale;
    int expected;  // or refused
    bool refused;
  } cases[] = {
      {"0.2", "2.5", 1, false},       {"-0.2", "2.5", -1, false},    {"1.5", "1", 2, false},
      {"-2.5", "1", -3, false},       {"2.4999", "1", 2, false},     {"32767.4", "1", 32767, false},
      {"-32768.4", "1", -32768, false}, {"-16384", "2", -32768, false}, {"32767.5", "1", 0, true},
      {"-32768.5", "1", 0, true},     {"16384", "2", 0, true},       {"1e10", "1", 0, true},
      {"0.0001", "1e9", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " times " + c.scale);
    WriteFile("p.obj", std::string("# a triangle\nv 0 0 0\nv ") + c.x + " 0 -0.1\nv 0 9 0\nf 1 2 3\n");
    std::filesystem::remove(Path("p.pln"));
    const Result r = Run({"p.obj", "p.pln", "--scale", c.scale});
    if (c.refused) {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("p.obj:3: x = "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("does not fit 16 bits (-32768..32767)"), std::string::npos) << r.err;
      EXPECT_FALSE(HasFile("p.pln"));
    } else {
      ASSERT_EQ(r.status, 0) << r.err;
      const ModelRead read = ParseModel(ReadFile("p.pln"), kModelerLimits);
      ASSERT_EQ(read.vertices.size(), 3u);
      EXPECT_EQ(read.vertices[1].x, c.expected);
      EXPECT_EQ(read.vertices[1].z, 0);
    }
  }
}

// The modeler's tables, or with --viewer the viewer's: a model at the limit
// is written, one over it refused at the line that goes over (a hexagon
// counts as its four triangles).
TEST_F(PlnconvTest, TheLimitsOfTheModelerOrTheViewer) {
  const auto vertices = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "v " + std::to_string(i) + " 0 0\n";
    return text;
  };
  const auto triangles = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "f 1 2 3\n";
    return text;
  };
  const std::string hexagon = "v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 2 0\nv -1 1 0\n";
  const struct {
    const char* what;
    std::string obj;
    bool viewer;
    std::string error;  // empty: written
  } cases[] = {
      {"1000 vertices", vertices(1000) + "f 1 2 3\n", false, ""},
      {"1001 vertices", vertices(1001), false, "m.obj:1001: more than 1000 vertices; the model may have at most 1000"},
      {"800 vertices for the viewer", vertices(800) + "f 1 2 3\n", true, ""},
      {"801 vertices for the viewer", vertices(801), true, "m.obj:801: more than 800 vertices"},
      {"1000 faces", vertices(3) + triangles(1000), false, ""},
      {"1001 faces", vertices(3) + triangles(1001), false, "m.obj:1004: more than 1000 faces; the model may have at most 1000"},
      {"800 faces for the viewer", vertices(3) + triangles(800), true, ""},
      {"801 faces for the viewer", vertices(3) + triangles(801), true, "m.obj:804: more than 800 faces"},
      {"a fan over the limit", hexagon + triangles(997) + "f 1 2 3 4 5 6\n", false, "m.obj:1004: more than 1000 faces"},
      {"a fan at the limit", hexagon + triangles(996) + "f 1 2 3 4 5 6\n", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("m.obj", c.obj);
    std::filesystem::remove(Path("m.pln"));
    std::vector<std::string> words{"m.obj", "m.pln"};
    if (c.viewer) words.push_back("--viewer");
    const Result r = Run(words);
    if (c.error.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      const ModelRead read = ParseModel(ReadFile("m.pln"), c.viewer ? kViewerLimits : kModelerLimits);
      EXPECT_FALSE(read.Refused());
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
      EXPECT_FALSE(HasFile("m.pln"));
    }
  }
}

TEST_F(PlnconvTest, BadInputIsNamedWithItsLineAndGivesStatusOne) {
  WriteFile("many.pln", ModelText({{0, 0, 0}}, std::vector<std::vector<int16_t>>(801, {7, 1}),
                                  std::vector<int8_t>(801, -1)));
  WriteFile("words.pln", "3 \r\n1 2 3 \r\nfour 5 6 \r\n");
  WriteFile("far.pln", ModelText({{0, 0, 0}}, {{7, 1, 2}}, {-1}));
  std::string wide = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
  for (int i = 0; i < 300; ++i) wide += " " + std::to_string(1 + i % 3);
  WriteFile("wide.obj", wide + "\n");
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  WriteFile("zero.obj", triangle + "\nf 1 0 2\n");
  WriteFile("beyond.obj", triangle + "f 1 2 9\n");
  WriteFile("behind.obj", triangle + "f -4 1 2\n");
  WriteFile("huge.obj", triangle + "f 1 2 99999999999\n");
  WriteFile("wraps.obj", triangle + "f 1 2 2147483648\n");
  WriteFile("word.obj", triangle + "f 1 2 three\n");
  WriteFile("nan.obj", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n");
  WriteFile("inf.obj", "v 0 0 0\nv 1 -inf 0\n");
  WriteFile("abc.obj", "v 0 0 abc\n");
  WriteFile("hex.obj", "v 0x10 0 0\n");
  WriteFile("short.obj", "v 1 2\n");
  WriteFile("utf16.obj", std::string("\xFE\xFF\0v\0 \0001\0 \0002\0 \0003\0\n", 19));
  WriteFile("binary.obj", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10));
  WriteFile("text.obj", "this is a letter,\nnot a model\n");
  WriteFile("good.pln", ModelText({{0, 0, 0}}, {}, {}));
  std::filesystem::create_directory(Path("folder.obj"));
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"nosuch.obj", "o.pln"}, "nosuch.obj: cannot read: No such file or directory"},
      {{"nosuch.pln", "o.obj"}, "nosuch.pln: cannot read: No such file or directory"},
      {{"folder.obj", "o.pln"}, "folder.obj: cannot read: is a folder"},
      {{"words.pln", "o.obj"}, "words.pln: bad number (a value that is not a whole number in -32768..32767)"},
      {{"far.pln", "o.obj"}, "far.pln: bad index in face 1 (a vertex outside 1..1)"},
      {{"many.pln", "o.png"}, "many.pln: too many faces (801; the viewer takes at most 800)"},
      {{"wide.obj", "o.pln"}, "wide.obj:4: a face of 300 corners; at most 255 can be read"},
      {{"zero.obj", "o.pln"}, "zero.obj:5: the corner \"0\" names no vertex"},
      {{"word.obj", "o.pln"}, "word.obj:4: the corner \"three\" names no vertex"},
      {{"beyond.obj", "o.pln"}, "beyond.obj:4: a corner names vertex 9, but there are 3 vertices"},
      {{"huge.obj", "o.pln"}, "huge.obj:4: a corner names vertex 99999999999, but there are 3 vertices"},
      {{"wraps.obj", "o.pln"}, "wraps.obj:4: a corner names vertex 2147483648, but there are 3 vertices"},
      {{"behind.obj", "o.pln"}, "behind.obj:4: the relative index \"-4\" reaches before the first vertex"},
      {{"nan.obj", "o.pln"}, "nan.obj:2: the coordinate \"nan\" is not a decimal number"},
      {{"inf.obj", "o.pln"}, "inf.obj:2: the coordinate \"-inf\" is not a decimal number"},
      {{"abc.obj", "o.pln"}, "abc.obj:1: the coordinate \"abc\" is not a decimal number"},
      {{"hex.obj", "o.pln"}, "hex.obj:1: the coordinate \"0x10\" is not a decimal number"},
      {{"short.obj", "o.pln"}, "short.obj:1: a vertex needs three coordinates"},
      {{"utf16.obj", "o.pln"}, "utf16.obj:1: a character of code 0: binary data or UTF-16 text"},
      {{"binary.obj", "o.pln"}, "binary.obj:1: a character of code 0"},
      {{"text.obj", "o.pln"}, "text.obj: no vertices: not an OBJ model"},
      {{"good.pln", "nofolder/o.obj"}, "nofolder/o.obj: cannot write: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0]);
    const Result r = Run(c.words);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_TRUE(r.err.starts_with("plnconv: ")) << r.err;  // as every host tool reports
    EXPECT_FALSE(HasFile("o.pln") || HasFile("o.obj") || HasFile("o.mtl") || HasFile("o.png"));
  }
  // The model of many.pln is the modeler's to take: it converts to .obj.
  EXPECT_EQ(Run({"many.pln", "many.obj"}).status, 0);
}

// A .pln the modeler refuses or reads only in part is refused by every
// conversion, in the modeler's words: nothing is made of a part of a model.
TEST_F(PlnconvTest, DamagedModelFilesAreRefusedInTheModelersWords) {
  const std::string spiral = SpiralText();
  const std::string cut = spiral.substr(0, 9000);
  std::string ctrlZ = spiral;
  ctrlZ.insert(ctrlZ.size() / 2, 1, '\x1A');
  const std::string noMarks = ModelText({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {{7, 1, 2, 3, 1}}, {-1});
  const struct {
    const char* what;
    std::string bytes;
    std::string words;
  } cases[] = {
      {"cut after 9000 bytes", cut, "file ends early"},
      {"empty", "", "file ends early"},
      {"a Ctrl-Z inside", ctrlZ, "file ends early"},
      {"no cull marks", noMarks.substr(0, noMarks.rfind("\r\n") + 2), "file ends early"},
      {"a word for a value", "1 \r\n0 0 x \r\n0 \r\n\r\n", "bad number"},
      {"seven indices", "1 \r\n0 0 0 \r\n1 \r\n7 7 1 1 1 1 1 1 1 \r\n\r\n-1 ", "face 1 too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(DescribeModelProblem(ParseModel(c.bytes, kModelerLimits)), c.words);
    WriteFile("m.pln", c.bytes);
    for (const char* out : {"o.obj", "o.png", "o.stl"}) {
      SCOPED_TRACE(out);
      const Result r = Run({"m.pln", out});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err.rfind("plnconv: m.pln: " + c.words, 0), 0u) << r.err;
      EXPECT_FALSE(HasFile(out));
    }
  }
}

// Only regular files are read, and no more of one than is used: a device
// or a FIFO named as the model is refused at once (a FIFO without a writer
// would otherwise hang), a material file of /dev/zero is a note, and an OBJ
// far over the limits is refused at the line that passes them.
TEST_F(PlnconvTest, HostileInputFilesAreBounded) {
  ASSERT_EQ(::mkfifo(Path("fifo.obj").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", Path("zero.obj"));
  for (const char* name : {"fifo.obj", "zero.obj"}) {
    SCOPED_TRACE(name);
    const Result r = Run({name, "o.pln"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string(name) + ": cannot read: not a regular file"), std::string::npos) << r.err;
  }
  WriteFile("m.obj", "mtllib /dev/zero\nv 0 0 0\nv 90 0 0\nv 0 90 0\nf 1 2 3\n");
  const Result zeroMtl = Run({"m.obj", "m.pln"});
  EXPECT_EQ(zeroMtl.status, 0) << zeroMtl.err;
  EXPECT_NE(zeroMtl.err.find("material file /dev/zero not read: not a regular file"), std::string::npos)
      << zeroMtl.err;

  // 1001 vertices, then 40 MB more: the count stops the read before the
  // size cap would.
  std::string big;
  for (int i = 0; i < 1001; ++i) big += "v " + std::to_string(i) + " 0 0\n";
  big += std::string(40 << 20, '#') + "\n";
  WriteFile("big.obj", big);
  const Result r = Run({"big.obj", "o.pln"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("big.obj:1001: more than 1000 vertices"), std::string::npos) << r.err;
  // Without the limits in the way, the size cap refuses it.
  const Result capped = Run({"big.obj", "o.pln", "--simplify"});
  EXPECT_EQ(capped.status, 1);
  EXPECT_NE(capped.err.find("big.obj: cannot read: over 32 MB"), std::string::npos) << capped.err;
}

// What comes out opens in the modeler (its reader and limits) and in the
// viewer, started on it headless.
TEST_F(PlnconvTest, TheResultOpensInTheModelerAndTheViewer) {
  WriteFile("colours.mtl", kColoursMtl);
  WriteFile("cube.obj", kCubeObj);
  ASSERT_EQ(Run({"cube.obj", "cube.pln", "--scale", "60", "--viewer"}).status, 0);

  const Disk disk(dir_);
  const ModelRead modeler = ReadModelFile(disk, "cube.pln", kModelerLimits);
  EXPECT_EQ(modeler.ioError, 0);
  EXPECT_FALSE(modeler.Refused());
  EXPECT_FALSE(modeler.badNumber);
  EXPECT_EQ(modeler.faces.size(), 6u);

  grani::testing::ProgramRun<Viewer> run("key Esc\n", {.folder = dir_, .args = {"cube.pln"}});
  const RunOutcome outcome = run.Run();
  const Viewer* const viewer = run.program.get();
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(viewer->LoadProblem, "");
  EXPECT_EQ(viewer->VertexCount, 8);
  EXPECT_EQ(viewer->FaceCount, 6);
  EXPECT_EQ(viewer->Vertices[7].z, 60);
  EXPECT_EQ(viewer->Faces[3].colour, 14);
}

}  // namespace
}  // namespace grani::plnconv::testing
