// What plnconv leaves on disk: every output through a new temporary file
// beside it, renamed over it. A symbolic link as the target has the file it
// points to replaced and stays a link; the mode of a file replaced is kept;
// a write that fails leaves the old file and no temporary file; the .mtl is
// written only once its .obj is there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "backends/headless/palette_png.h"
#include "tests/plnconv/plnconv_fixture.h"

namespace grani::plnconv::testing {
namespace {

namespace fs = std::filesystem;

// The names in the test's folder.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST_F(PlnconvTest, ALinkedTargetHasItsFileReplacedAndStaysALink) {
  WriteFile("m.pln", SpiralText());
  fs::create_directory(Path("real"));
  for (const char* out : {"m.obj", "m.stl", "m.png", "back.pln"}) {
    SCOPED_TRACE(out);
    WriteFile(std::string("real/") + out, "old");
    fs::create_symlink(std::string("real/") + out, Path(out));
  }
  ASSERT_EQ(Run({"m.pln", "m.obj"}).status, 0);
  ASSERT_EQ(Run({"m.pln", "m.stl"}).status, 0);
  ASSERT_EQ(Run({"m.pln", "m.png"}).status, 0);
  ASSERT_EQ(Run({"m.obj", "back.pln"}).status, 0);
  for (const char* out : {"m.obj", "m.stl", "m.png", "back.pln"}) {
    SCOPED_TRACE(out);
    EXPECT_TRUE(fs::is_symlink(Path(out)));
    EXPECT_NE(ReadFile(std::string("real/") + out), "old");
  }
  EXPECT_EQ(ReadFile("real/back.pln"), SpiralText());
  EXPECT_EQ(Names(Path("real")), (std::set<std::string>{"back.pln", "m.obj", "m.png", "m.stl"}));
}

TEST_F(PlnconvTest, AReplacedFileKeepsItsMode) {
  WriteFile("m.pln", SpiralText());
  WriteFile("m.stl", "old");
  ASSERT_EQ(::chmod(Path("m.stl").c_str(), 0640), 0);
  ASSERT_EQ(Run({"m.pln", "m.stl"}).status, 0);
  struct stat st {};
  ASSERT_EQ(::stat(Path("m.stl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(ReadFile("m.stl"), "old");
}

// A target that cannot be replaced (a folder of that name) is reported with
// what the system said; nothing else is left behind, and the .mtl of an
// .obj that was not written is not written either.
TEST_F(PlnconvTest, AFailedWriteLeavesNothingBehind) {
  WriteFile("m.pln", SpiralText());
  WriteFile("m.obj", "# an .obj to be converted\nv 0 0 0\nv 90 0 0\nv 0 90 0\nf 1 2 3\n");
  for (const char* out : {"o.obj", "o.png", "o.stl", "o.pln"}) fs::create_directory(Path(out));
  const std::set<std::string> before = Names(dir_);
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"m.pln", "o.obj"}, "plnconv: o.obj: cannot write: Is a directory"},
      {{"m.pln", "o.png"}, "plnconv: o.png: cannot write: Is a directory"},
      {{"m.pln", "o.stl"}, "plnconv: o.stl: cannot write: Is a directory"},
      {{"m.obj", "o.pln"}, "plnconv: o.pln: cannot write: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[1]);
    const Result r = Run(c.words);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.error + "\n");
    EXPECT_EQ(Names(dir_), before);  // no .mtl, no temporary file
  }
}

// --aspect: the 350 lines in the window's 4:3 shape, each row of the
// picture that of the line above it; --model-only: the panel left out.
TEST_F(PlnconvTest, ThePictureInTheWindowsShapeAndWithoutThePanel) {
  WriteFile("m.pln", SpiralText());
  ASSERT_EQ(Run({"m.pln", "plain.png"}).status, 0);
  ASSERT_EQ(Run({"m.pln", "tall.png", "--aspect"}).status, 0);
  ASSERT_EQ(Run({"m.pln", "bare.png", "--model-only"}).status, 0);
  const auto plain = ReadPalettePng(Path("plain.png")), tall = ReadPalettePng(Path("tall.png")),
             bare = ReadPalettePng(Path("bare.png"));
  ASSERT_TRUE(plain && tall && bare);
  ASSERT_EQ(tall->width, 640);
  ASSERT_EQ(tall->height, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(tall->At(x, y), plain->At(x, y * 350 / 480)) << x << "," << y;
  // The panel's buttons stand at the left; without them those pixels are
  // the background, and the model is drawn as before.
  int panel = 0, bareThere = 0, differ = 0;
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 60; ++x) {
      panel += plain->At(x, y) != 0;
      bareThere += bare->At(x, y) != 0;
    }
  for (int y = 0; y < 350; ++y)
    for (int x = 100; x < 640; ++x) differ += plain->At(x, y) != bare->At(x, y);
  EXPECT_GT(panel, 500);
  EXPECT_EQ(bareThere, 0);
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace grani::plnconv::testing
