// The help list window placed as the modeler's help window: the same picture
// as helpview's moved by (80, 70) with its fill one pixel further, 52
// characters a line, an empty list for a missing file, and a Run that returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/headless/run_headless.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "tests/support/temp_folder.h"
#include "toolkit/help_list.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {
namespace {

const HelpListSetup kHelpviewPlace = HelpviewWindow();
const HelpListSetup kModelerPlace = ModelerHelpWindow();

class HelpListRun : public ::testing::Test {
 protected:
  void WriteHelp(const std::string& bytes) { std::ofstream(dir_ / "phelp.hlp", std::ios::binary) << bytes; }

  // Opens the window once per `runs` on a fresh machine; the script starts
  // after 10 ms.
  RunOutcome Open(const std::string& script, HelpListSetup setup, int runs = 1) {
    list_.reset();
    buttons_.reset();
    mouse_.reset();
    dos_.reset();
    backend_ = std::make_unique<HeadlessBackend>("wait 10\n" + script);
    dos_ = std::make_unique<Dos>(*backend_, DosOptions{.currentDir = dir_});
    mouse_ = std::make_unique<MouseState>(*dos_);
    buttons_ = std::make_unique<PushButtons>(*dos_, *mouse_);
    closes_ = 0;
    returns_ = 0;
    setup.onClose = [this] { ++closes_; };
    list_ = std::make_unique<HelpList>(*dos_, *mouse_, *buttons_, setup);
    return RunScript(*backend_, [&] {
      dos_->graph.InitGraph();
      buttons_->AddButton(600, 400, "mine", [] {});
      for (int i = 0; i < runs; ++i) {
        list_->Run("phelp.hlp"_cp);
        ++returns_;
      }
    });
  }

  testing::TempFolder folder_;
  const std::filesystem::path dir_ = folder_.path();
  std::unique_ptr<HeadlessBackend> backend_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<MouseState> mouse_;
  std::unique_ptr<PushButtons> buttons_;
  std::unique_ptr<HelpList> list_;
  int closes_ = 0;
  int returns_ = 0;
};

TEST_F(HelpListRun, TheModelersWindowIsHelpviewsMovedBy80And70) {
  WriteHelp("one\r\ntwo\r\nthree\r\n");
  Open("key Down\nshot window\n", kHelpviewPlace);
  const ShotImage helpview = *backend_->FindShot("window");
  Open("key Down\nshot window\n", kModelerPlace);
  const ShotImage& modeler = *backend_->FindShot("window");
  int differing = 0;
  for (int y = 10; y <= 254; ++y)
    for (int x = 15; x <= 466; ++x) differing += helpview.At(x, y) != modeler.At(x + 80, y + 70);
  EXPECT_EQ(differing, 0);
  // The grey fill reaches one pixel beyond the right and bottom edges.
  for (int y = 81; y <= 325; ++y) EXPECT_EQ(modeler.At(547, y), 7) << y;
  for (int x = 96; x <= 547; ++x) EXPECT_EQ(modeler.At(x, 325), 7) << x;
  EXPECT_EQ(modeler.At(547, 80), 0);
  EXPECT_EQ(modeler.At(95, 325), 0);
  // Its buttons sit where the modeler's window has them.
  const int corners[][2] = {{100, 307}, {140, 307}, {528, 83}, {528, 100}, {528, 287}};
  ASSERT_EQ(buttons_->ButtonCount(), 5);  // the caller's own button is gone
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(buttons_->Button(i).X, corners[i - 1][0]) << i;
    EXPECT_EQ(buttons_->Button(i).Y, corners[i - 1][1]) << i;
  }
}

TEST_F(HelpListRun, KeepsItsOwnWidthAndTheButtonsWorkMoved) {
  std::string text;
  for (int i = 1; i <= 50; ++i) text += std::string(60, char('a' + i % 26)) + "\r\n";
  WriteHelp(text);
  // "след" of the modeler's window at (100, 307), its down arrow at (528, 287).
  Open("click 110 313\nclick 532 292\nshot end\n", kModelerPlace);
  EXPECT_EQ(list_->LineCount(), 50);
  EXPECT_EQ(list_->HelpLine(1), std::string(52, 'b'));
  EXPECT_EQ(list_->CurrentLine(), 27);
  EXPECT_EQ(list_->TopLine(), 15);
  // The thumb's top edge for line 27 of 50: t = 86, row 86 + 111.
  const ShotImage& end = *backend_->FindShot("end");
  EXPECT_EQ(end.At(530, 86 + 111), 15);
  EXPECT_EQ(end.At(530, 86 + 125), 0);
  EXPECT_EQ(end.At(530, 86 + 110), 7);
}

TEST_F(HelpListRun, AMissingFileShowsAnEmptyListUntilClosed) {
  const RunOutcome outcome = Open("key Down\nkey Up\nclick 110 313\nshot end\nkey Esc\nwait 50\n", kModelerPlace);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);  // Run returned and the program ended
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(returns_, 1);
  EXPECT_EQ(list_->LineCount(), 0);
  EXPECT_EQ(list_->CurrentLine(), 1);
  const ShotImage& end = *backend_->FindShot("end");
  for (int y = 99; y <= 300; ++y)
    for (int x = 99; x <= 521; ++x) ASSERT_EQ(end.At(x, y), 7) << x << "," << y;
}

TEST_F(HelpListRun, EachOpeningStartsAfresh) {
  WriteHelp("1\r\n2\r\n3\r\n4\r\n");
  // First opening: Down twice, then "X" at (528, 83); second: Esc at once.
  const RunOutcome outcome = Open("key Down\nkey Down\nclick 531 88\nwait 20\nshot second\nkey Esc\n", kModelerPlace, 2);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::Exited);
  EXPECT_EQ(returns_, 2);
  EXPECT_EQ(closes_, 2);
  EXPECT_EQ(list_->CurrentLine(), 1);
  EXPECT_FALSE(list_->QuitRequested());
  EXPECT_EQ(list_->RememberedKey(), keys::Esc.ascii);
}

}  // namespace
}  // namespace grani
