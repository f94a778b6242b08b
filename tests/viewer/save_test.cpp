// Scenario tests of "save" and "now ": the file-name prompt (its 12-character
// field, the cancel key, refused names) and the files written.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "tests/viewer/viewer_scenario.h"

namespace grani::testing {
namespace {

using ViewerSave = ViewerScenario;

// Open and closed faces, faces of 3 to 6 indices, and cull marks of every kind.
std::string MixedModel() {
  return ModelText({{10, 20, 30}, {-40, 100, 0}, {5, -5, 60}, {0, 0, 0}, {-32768, 32767, 7}},
                   {{1, 1, 2, 3, 1}, {14, 2, 3, 4}, {7, 1, 2, 3, 4, 5, 1}, {0, 4, 5, 1, 4}},
                   {-1, 0, 1, -128});
}

// Inside the input well of the prompt box at (160, 77)-(480, 97).
std::map<int, int> WellColours(const ShotImage& shot) {
  std::map<int, int> seen;
  for (int y = 82; y <= 91; ++y)
    for (int x = 310; x <= 475; ++x) ++seen[shot.At(x, y)];
  return seen;
}

TEST_F(ViewerSave, SaveRightAfterStartUpWritesTheSameFile) {
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {{"mixed", MixedModel()}, {"spiral", SpiralText()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("in.pln", c.text);
    const std::string out = std::string(c.name) + ".pln";
    Run(Click(kSave) + "type " + out + "\nkey Enter\n", {.args = {"in.pln"}});
    ASSERT_TRUE(HasFile(out));
    EXPECT_EQ(ReadFile(out), c.text);
  }
}

TEST_F(ViewerSave, NowAtAnglesZeroWritesWhatSaveWrites) {
  WriteFile("in.pln", MixedModel());
  Run(Click(kSave) + "type a.pln\nkey Enter\n" + Click(kNow) + "type b.pln\nkey Enter\n", {.args = {"in.pln"}});
  EXPECT_FALSE(viewer->SaveAsLoaded);
  EXPECT_EQ(ReadFile("a.pln"), MixedModel());
  EXPECT_EQ(ReadFile("b.pln"), MixedModel());
}

// "now " writes the model as turned: "X+" turns x and z by 8 degrees.
TEST_F(ViewerSave, NowWritesTheTurnedCoordinates) {
  WriteFile("in.pln", ModelText({{100, 20, 0}, {0, -3, 50}}, {{1, 1, 2, 1}}, {1}));
  Run(Click(kXPlus) + Click(kNow) + "type t.pln\nkey Enter\n" + Click(kSave) + "type s.pln\nkey Enter\n",
      {.args = {"in.pln"}});
  const double c = std::cos(8 * std::numbers::pi / 180), s = std::sin(8 * std::numbers::pi / 180);
  const auto r = [](double v) { return int32_t(std::lround(v)); };
  EXPECT_EQ(ReadFile("t.pln"),
            ModelText({{r(100 * c), 20, r(-100 * s)}, {r(50 * s), -3, r(50 * c)}}, {{1, 1, 2, 1}}, {1}));
  EXPECT_EQ(ReadFile("s.pln"), ModelText({{100, 20, 0}, {0, -3, 50}}, {{1, 1, 2, 1}}, {1}));
}

TEST_F(ViewerSave, TypedEscIsANameAndOnlyTheEscKeyCancels) {
  WriteFile("in.pln", MixedModel());
  Run("shot before\n" + Click(kSave) + "type abc\nkey Esc\nshot cancelled\n" + Click(kSave) +
          "type esc\nkey Enter\n",
      {.args = {"in.pln"}});
  EXPECT_FALSE(HasFile("abc"));
  EXPECT_EQ(ReadFile("esc"), MixedModel());
  // The prompt put back what was under it.
  EXPECT_EQ(backend->FindShot("cancelled")->pixels, backend->FindShot("before")->pixels);
}

// After the twelfth character the next key ends the input and is dropped,
// whatever it is.
TEST_F(ViewerSave, TheThirteenthKeyEndsTheName) {
  for (const char* last : {"key Enter", "key 'm'", "key Esc", "key Backspace"}) {
    SCOPED_TRACE(last);
    WriteFile("in.pln", MixedModel());
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename() != "in.pln") std::filesystem::remove(e.path());
    Run(Click(kSave) + "type abcdefghijkl\n" + last + "\nwait 50\n", {.args = {"in.pln"}});
    EXPECT_EQ(ReadFile("abcdefghijkl"), MixedModel());
    EXPECT_FALSE(HasFile("abcdefghijklm"));
    EXPECT_EQ(dos->keyboard.Waiting(), 0);
  }
}

TEST_F(ViewerSave, BackspaceRemovesTheLastCharacterAndDoesNothingInAnEmptyField) {
  WriteFile("in.pln", MixedModel());
  Run(Click(kSave) + "key Backspace\ntype xy\nkey Backspace\nkey Backspace\nkey Backspace\nshot empty\n"
                     "type q.pln\nkey Enter\n",
      {.args = {"in.pln"}});
  EXPECT_EQ(ReadFile("q.pln"), MixedModel());
  const auto well = WellColours(*backend->FindShot("empty"));
  EXPECT_EQ(well.size(), 1u);
  EXPECT_EQ(well.count(7), 1u);
}

// A name under which a file exists is refused without a message: the box is
// drawn afresh with an empty field and the user types again.
TEST_F(ViewerSave, AnExistingNameIsRefusedAgainAndAgain) {
  WriteFile("in.pln", MixedModel());
  WriteFile("taken.pln", "keep me");
  Run(Click(kSave) + "type taken.pln\nshot typed\nkey Enter\nshot refused\n"
                     "type taken.pln\nkey Enter\ntype in.pln\nkey Enter\ntype new.pln\nkey Enter\nshot done\n",
      {.args = {"in.pln"}});
  EXPECT_EQ(ReadFile("taken.pln"), "keep me");
  EXPECT_EQ(ReadFile("in.pln"), MixedModel());
  EXPECT_EQ(ReadFile("new.pln"), MixedModel());
  EXPECT_GT(WellColours(*backend->FindShot("typed"))[4], 50);  // the typed name, in red
  const auto refused = WellColours(*backend->FindShot("refused"));
  EXPECT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused.count(7), 1u);
  EXPECT_EQ(WellColours(*backend->FindShot("done")).count(7), 0u);  // the box is gone
}

TEST_F(ViewerSave, AnEmptyNameIsAskedAgain) {
  WriteFile("in.pln", MixedModel());
  Run(Click(kSave) + "key Enter\nshot again\nkey Left\nkey Enter\ntype e.pln\nkey Enter\n", {.args = {"in.pln"}});
  // Still asking after Enter alone, and after a name that is empty as a file
  // name (an extended key's 0 ends it at once).
  const auto well = WellColours(*backend->FindShot("again"));
  EXPECT_EQ(well.size(), 1u);
  EXPECT_EQ(well.count(7), 1u);
  EXPECT_EQ(ReadFile("e.pln"), MixedModel());
}

TEST_F(ViewerSave, TheNameEndsAtAnExtendedKeysZero) {
  WriteFile("in.pln", MixedModel());
  Run(Click(kSave) + "type ab\nkey Left\ntype cd\nkey Enter\n", {.args = {"in.pln"}});
  EXPECT_EQ(ReadFile("ab"), MixedModel());
}

TEST_F(ViewerSave, AFailedWriteIsShownAndLeavesNoFile) {
  WriteFile("in.pln", MixedModel());
  const RunOutcome outcome =
      Run(Click(kSave) + "type w.pln\nkey Enter\nshot failed\nkey '6'\nshot next\n",
          {.args = {"in.pln"}, .prepare = [](Dos& d) { d.disk.InjectWriteFailureAfter(10); }});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
  EXPECT_FALSE(HasFile("w.pln"));
  // A message box stands where the prompt was, until the next picture.
  const ShotImage& failed = *backend->FindShot("failed");
  std::map<int, int> box;
  for (int y = 78; y <= 96; ++y)
    for (int x = 161; x <= 479; ++x) ++box[failed.At(x, y)];
  EXPECT_GT(box[7], 4000);
  EXPECT_GT(box[4], 50);
  EXPECT_EQ(backend->FindShot("next")->At(170, 80), 0);
}

TEST_F(ViewerSave, ThePromptCostsItsRectangleOnTheHeapOnlyWhileItRuns) {
  WriteFile("in.pln", MixedModel());
  std::vector<uint64_t> free;
  Run("shot a\n" + Click(kSave) + "shot b\nkey Esc\nshot c\n",
      {.args = {"in.pln"}, .onShot = [&](const std::string&, Viewer& v) { free.push_back(v.dos.heap.MaxAvail()); }});
  ASSERT_EQ(free.size(), 3u);
  EXPECT_EQ(free[0] - free[1], Graph::ImageSize(160, 77, 480, 97));
  EXPECT_EQ(free[2], free[0]);
}

TEST_F(ViewerSave, WithoutHeapForTheRectangleThePromptStillWorks) {
  WriteFile("in.pln", MixedModel());
  const RunOutcome outcome = Run("shot before\n" + Click(kSave) + "type z.pln\nkey Enter\nshot after\n",
                                 {.args = {"in.pln"}, .heapBytes = 2 * ViewTrig::kTableBytes + 100});
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Running);
  EXPECT_EQ(ReadFile("z.pln"), MixedModel());
  // The picture is drawn anew instead of put back.
  EXPECT_EQ(backend->FindShot("after")->pixels, backend->FindShot("before")->pixels);
}

}  // namespace
}  // namespace grani::testing
