// The command line: bad usage gives status 2 with the usage on stderr and
// writes nothing; --help describes every conversion.
#include <gtest/gtest.h>

#include "tests/plnconv/plnconv_fixture.h"

namespace grani::plnconv::testing {
namespace {

// Each row is run as a command line of its own, and status, stdout, stderr and the folder are
// checked together. Both inputs exist, so a row that names them can only be refused for its words.
// m.txt is never written: its row passes only if the pair of extensions is judged before the input
// is opened.
TEST_F(PlnconvTest, BadUsageGivesTwoAndTheUsage) {
  WriteFile("m.pln", ModelText({{0, 0, 0}}, {}, {}));
  WriteFile("m.obj", "v 0 0 0\n");
  // The message is the text that must follow "plnconv: " on stderr; more may come after it, since
  // it is searched for and not compared whole.
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{}, "FILE and OUT are needed"},
      {{"m.pln"}, "FILE and OUT are needed"},
      {{"m.pln", "o.obj", "x.obj"}, "too many files"},
      {{"m.pln", "o.pln"}, "converts .pln to .obj, .png or another format"},
      {{"m.obj", "o.png"}, "converts .pln to .obj, .png or another format"},
      {{"m.txt", "o.obj"}, "converts .pln to .obj, .png or another format"},
      {{"m.obj", "o.stl"}, "converts .pln to .obj, .png or another format"},
      {{"m.pln", "o.nosuch"}, "converts .pln to .obj, .png or another format"},
      {{"m.pln", "o.stl", "--format", "nosuch"}, "no format nosuch; plnconv --formats lists them"},
      {{"m.pln", "o.obj", "--format", "stl", "--format", "ply"}, "--format given twice"},
      {{"m.obj", "o.pln", "--format", "stl"}, "--format is for .pln -> another format"},
      {{"m.obj", "o.pln", "--fit", "0"}, "--fit needs a number above 0"},
      {{"m.obj", "o.pln", "--fit", "10", "--scale", "2"}, "--scale and --fit do not go together"},
      {{"m.pln", "o.stl", "--simplify"}, "--scale, --fit, --viewer and --simplify are for a conversion to .pln"},
      {{"m.pln", "o.obj", "--aspect"}, "--angles, --wire, --aspect and --model-only are for .pln -> .png"},
      {{"--formats", "m.pln"}, "--formats takes nothing else"},
      {{"m.pln", "o.obj", "--frob"}, "unknown option --frob"},
      {{"m.obj", "o.pln", "--scale"}, "--scale needs a value"},
      {{"m.obj", "o.pln", "--scale", "0"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "-2"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "2x"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "inf"}, "--scale needs a number above 0"},
      {{"m.obj", "o.pln", "--scale", "2", "--scale", "3"}, "--scale given twice"},
      {{"m.pln", "o.obj", "--scale", "2"}, "--scale, --fit, --viewer and --simplify are for a conversion to .pln"},
      {{"m.pln", "o.png", "--viewer"}, "--scale, --fit, --viewer and --simplify are for a conversion to .pln"},
      {{"m.obj", "o.pln", "--wire"}, "--angles, --wire, --aspect and --model-only are for .pln -> .png"},
      {{"m.pln", "o.obj", "--angles", "8,0,0"}, "--angles, --wire, --aspect and --model-only are for .pln -> .png"},
      {{"m.pln", "o.png", "--angles", "8,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "8,0,0,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "8,,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "1.5,0,0"}, "--angles needs three whole numbers"},
      {{"m.pln", "o.png", "--angles", "99999999999,0,0"}, "--angles needs three whole numbers"},
  };
  // The rows share one folder and nothing is removed between them, so a file written by one row
  // makes the later rows fail as well; the first trace reported is the one to look at.
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    SCOPED_TRACE(shown);
    const Result r = Run(c.words);
    // Status 2 keeps a wrong command line apart from bad input, which gives 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("plnconv: " + c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: plnconv FILE.pln OUT.obj"), std::string::npos) << r.err;
    // The names are listed by hand, so a row with a new output name needs that name added here. No
    // row asks for o.mtl; it stands for the material file beside an .obj.
    EXPECT_FALSE(HasFile("o.obj") || HasFile("o.pln") || HasFile("o.png") || HasFile("o.mtl") || HasFile("o.stl"));
  }
}

TEST_F(PlnconvTest, HelpDescribesEachConversion) {
  for (const char* word : {"--help", "-h"}) {
    // One file without an output would be bad usage, and this test never writes m.pln, so help has
    // to win before the files are counted or opened.
    const Result r = Run({"m.pln", word});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Topics are matched byte for byte, line breaks included: "fan of\n  triangles" fixes where
    // that sentence wraps, and rewrapping the help text there fails the test.
    for (const char* topic : {"usage: plnconv FILE.pln OUT.obj", "# pln face COLOUR K I1 .. IK CULL", "tinyobjloader",
                              "scans the file's lines itself", "halves away from zero", "fan of\n  triangles",
                              "800 and 800", "two presses of \"6\"", "640 x 350", "Exit status: 0 written; 1 bad input",
                              "2 bad usage", "--fit N", "--simplify", "--format ID", "\"bad\nnumber\"",
                              "regular file", "--aspect", "renamed over it"})
      EXPECT_NE(r.out.find(topic), std::string::npos) << topic;
  }
}

// --formats names what reads and what writes, each exporter by its id.
TEST_F(PlnconvTest, FormatsListsWhatReadsAndWrites) {
  const Result r = Run({"--formats"});
  EXPECT_EQ(r.status, 0);
  // The spaces in " stl " keep it from matching inside a longer word, and the colon in "--format
  // stl:" keeps the stlb entry from passing for the stl one.
  for (const char* part : {"reads (to .pln): pln 3d 3ds", " obj ", " stl ", " glb ", " off ", " ply ",
                           "stl  --format stlb (the default)", "stl  --format stl:", "glb  --format glb2 (the default)",
                           "3mf  --format 3mf (the default)", "dae  --format collada (the default)"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
  // The whole output is searched, so pbrt may appear neither among the formats read nor among
  // those written.
  EXPECT_EQ(r.out.find("pbrt"), std::string::npos);
}

}  // namespace
}  // namespace grani::plnconv::testing
