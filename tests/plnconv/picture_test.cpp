// The .png is the viewer's own picture: the same as a playback shot of the
// viewer after the same turns (and a click on "wire" for filled drawing),
// taken with the installed shape of both tools.
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/headless/palette_png.h"
#include "plnconv/viewer_picture.h"
#include "tests/plnconv/plnconv_fixture.h"

namespace grani::plnconv::testing {
namespace {

TEST(TurnSteps, KeyPressesThenTheRestBelowAStep) {
  const struct {
    int32_t angle;
    int presses;
    bool up;
    int32_t reduced;
  } cases[] = {
      {0, 0, true, 0},     {16, 2, true, 16},     {20, 2, true, 20},      {-20, 2, false, -20},
      {7, 0, true, 7},     {368, 1, true, 8},     {-368, 1, false, -8},   {359, 44, true, 359},
      {-359, 44, false, -359}, {720, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const TurnSteps s = StepsTo(c.angle);
    EXPECT_EQ(s.presses, c.presses);
    EXPECT_EQ(s.up, c.up);
    EXPECT_EQ(s.angle, c.reduced);
  }
}

class PictureTest : public PlnconvTest {
 protected:
  IndexedImage Png(const std::string& name) {
    std::string why;
    const auto image = ReadPalettePng(Path(name), &why);
    EXPECT_TRUE(image.has_value()) << name << ": " << why;
    return image.value_or(IndexedImage{});
  }
  static std::string Quoted(const char* path) { return std::string("'") + path + "'"; }
};

TEST_F(PictureTest, ThePngIsThePlaybackShotOfTheViewerAfterTheSameTurns) {
  WriteFile("spiral.pln", SpiralText());
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string script;  // what a user does in the viewer for the same picture
  } cases[] = {
      {"filled, two presses of 6", {"--angles", "16,0,0"}, "click 14 66\nkey '6'\nkey '6'\n"},
      {"outlines, 9 9 then 2", {"--angles", "0,-16,8", "--wire"}, "key '9'\nkey '9'\nkey '2'\n"},
      {"filled, every axis", {"--angles", "-8,24,-16"}, "click 14 66\nkey '4'\nkey '1'\nkey '1'\nkey '1'\nkey '8'\nkey '8'\n"},
      {"as it starts, filled", {}, "click 14 66\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string options;
    for (const std::string& o : c.options) options += " " + o;
    const Result converted = Shell(Quoted(GRANI_PLNCONV_EXE) + " spiral.pln out.png" + options);
    ASSERT_EQ(converted.status, 0) << converted.err;
    WriteFile("script.txt", c.script + "shot viewer\n");
    const Result played = Shell(Quoted(GRANI_PLAYBACK_EXE) + " viewer script.txt --arg spiral.pln");
    ASSERT_EQ(played.status, 0) << played.err;

    const IndexedImage ours = Png("out.png");
    const IndexedImage shot = Png("viewer.png");
    EXPECT_EQ(ours.width, 640);
    EXPECT_EQ(ours.height, 350);
    EXPECT_EQ(ours.bitDepth, 8);
    EXPECT_TRUE(std::equal(ours.palette.begin(), ours.palette.begin() + 16, kPalette.begin()));
    ASSERT_EQ(ours.pixels.size(), shot.pixels.size());
    const auto [a, b] = std::mismatch(ours.pixels.begin(), ours.pixels.end(), shot.pixels.begin());
    EXPECT_TRUE(a == ours.pixels.end()) << "first difference at pixel " << (a - ours.pixels.begin());
    // Not two empty pictures: the model is there, filled in its colours or
    // outlined in grey.
    const bool wire = std::find(c.options.begin(), c.options.end(), "--wire") != c.options.end();
    EXPECT_GT(std::count(ours.pixels.begin(), ours.pixels.end(), wire ? 7 : 9), 1000);
  }
}

// The angles change the picture, including a rest below a key step.
TEST_F(PictureTest, EachAngleGivesItsOwnPicture) {
  WriteFile("spiral.pln", SpiralText());
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* angles : {"16,0,0", "20,0,0", "24,0,0", "16,3,0", "16,0,-3"}) {
    ASSERT_EQ(Run({"spiral.pln", "p.png", "--angles", angles}).status, 0);
    pictures.push_back(Png("p.png").pixels);
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
}

}  // namespace
}  // namespace grani::plnconv::testing
