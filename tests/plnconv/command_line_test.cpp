// The command line: bad usage gives status 2 with the usage on stderr and
// writes nothing; --help describes every conversion.
#include <gtest/gtest.h>

#include "tests/plnconv/plnconv_fixture.h"

namespace grani::plnconv::testing {
namespace {

TEST_F(PlnconvTest, BadUsageGivesTwoAndTheUsage) {
  WriteFile("m.pln", ModelText({{0, 0, 0}}, {}, {}));
  WriteFile("m.obj", "v 0 0 0\n");
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{}, "FILE and OUT are needed"},
      {{"m.pln"}, "FILE and OUT are needed"},
      {{"m.pln", "o.obj", "x.obj"}, "too many files"},
      {{"m.pln", "o.pln"}, "converts .pln to .obj or .png, and .obj to .pln"},
      {{"m.obj", "o.png"}, "converts .pln to .obj or .png"},
      {{"m.txt", "o.obj"}, "converts .pln to .obj or .png"},
      {{"m.pln", "o.obj", "--frob"}, "unknown option --frob"},
      {{"m.obj", "o.pln", "--scale"}, "--scale needs a value"},
      {{"m.obj", "o.pln", "--scale", "0"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "-2"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "2x"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "inf"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "2", "--scale", "3"}, "--scale given twice"},
      {{"m.pln", "o.obj", "--scale", "2"}, "--scale and --viewer are for .obj -> .pln"},
      {{"m.pln", "o.png", "--viewer"}, "--scale and --viewer are for .obj -> .pln"},
      {{"m.obj", "o.pln", "--wire"}, "--angles and --wire are for .pln -> .png"},
      {{"m.pln", "o.obj", "--angles", "8,0,0"}, "--angles and --wire are for .pln -> .png"},
      {{"m.pln", "o.png", "--angles", "8,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "8,0,0,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "8,,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "1.5,0,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "99999999999,0,0"}, "--angles needs three whole numbers"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    SCOPED_TRACE(shown);
    const Result r = Run(c.words);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("plnconv: " + c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: plnconv FILE.pln OUT.obj"), std::string::npos) << r.err;
    EXPECT_FALSE(HasFile("o.obj") || HasFile("o.pln") || HasFile("o.png") || HasFile("o.mtl"));
  }
}

TEST_F(PlnconvTest, HelpDescribesEachConversion) {
  for (const char* word : {"--help", "-h"}) {
    const Result r = Run({"m.pln", word});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* topic : {"usage: plnconv FILE.pln OUT.obj", "# pln face COLOUR K I1 .. IK CULL", "tinyobjloader",
                              "scans the file's lines itself", "halves away from zero", "fan of\n  triangles",
                              "800 and 800", "two presses of \"6\"", "640 x 350", "Exit status: 0 written; 1 bad input",
                              "2 bad usage"})
      EXPECT_NE(r.out.find(topic), std::string::npos) << topic;
  }
}

}  // namespace
}  // namespace grani::plnconv::testing
