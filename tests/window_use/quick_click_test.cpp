// The modeler in a real window (a private Xvfb), fed as the window system feeds
// it: a quick click - press and release together, as a touchpad tap or a
// scripted click makes it - must work wherever in its main loop's turn the
// editor is when the click arrives. Each turn reads the mouse several times,
// and a title or a zoom button takes the press from one read of its own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "backends/sdl/sdl_backend.h"
#include "modeler/modeler.h"
#include "platform/dos.h"
#include "platform/program_exit.h"
#include "tests/sdl/e2e/x_display.h"

namespace grani {
namespace {

struct Target {
  const char* name;
  int x, y;  // in the window, which is the screen's size at scale 1
};
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

constexpr Target kFileTitle{"FileTitle", 30, 10};
constexpr Target kZoomPlus{"ZoomPlus", 244, 236};  // "+" under view 1

// Target, and how many mouse reads the editor makes between the click's
// arrival and its next turn: one turn reads the mouse and the clock six
// times, so 0 to 5 are all the places in a turn where a click can come.
using Param = std::tuple<Target, int>;

class QuickClick : public ::testing::TestWithParam<Param> {
 protected:
  // One X server for all cases; each case has a window of its own.
  static void SetUpTestSuite() {
    if (!e2e::FindInPath("Xvfb")) return;
    std::string error;
    xvfb_ = e2e::XvfbServer::Start(640, 480, error).release();
  }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
  }
  void SetUp() override {
    if (!e2e::FindInPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(xvfb_) << "Xvfb did not start";
    std::string error;
    ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    backend_ = SdlBackend::Open("quick_click_test", error);
    ASSERT_TRUE(backend_) << error;
    dos_ = std::make_unique<Dos>(*backend_);
  }
  void TearDown() override {
    modeler_.reset();
    dos_.reset();
    backend_.reset();
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  void PushButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }

  static inline e2e::XvfbServer* xvfb_ = nullptr;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<Modeler> modeler_;
};

TEST_P(QuickClick, IsTakenWhereverTheTurnIsWhenItComes) {
  const auto [target, readsBefore] = GetParam();
  modeler_ = std::make_unique<Modeler>(*dos_);
  modeler_->startUp();
  PushMotion(target.x, target.y);
  for (int i = 0; i < 5; ++i) modeler_->mainLoopTurn();  // the pointer rests on the target

  // The click, then the window closed: the close comes once the click is
  // over, and tells what the click did.
  const int16_t scaleBefore = modeler_->views.views[1].scale;
  bool menuOpen = false;
  int16_t scaleAtClose = 0;
  dos_->SetCloseHandler([&] {
    menuOpen = dos_->mouse.X() == 25 && dos_->mouse.Y() == 25;  // a pull-down puts the pointer there
    scaleAtClose = modeler_->views.views[1].scale;
  });
  PushButton(true, target.x, target.y);
  PushButton(false, target.x, target.y);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  bool closed = false;
  try {
    for (int i = 0; i < readsBefore; ++i) dos_->mouse.Read();
    for (int turn = 0; turn < 200; ++turn) modeler_->mainLoopTurn();
  } catch (const ProgramExit&) {
    closed = true;
  }
  ASSERT_TRUE(closed);
  if (std::string(target.name) == kFileTitle.name) {
    EXPECT_TRUE(menuOpen) << "the click on the title was lost";
  } else {
    EXPECT_EQ(scaleAtClose, scaleBefore + 1) << "the click on the zoom button was lost";
  }
}

INSTANTIATE_TEST_SUITE_P(ModelerMainLoop, QuickClick,
                         ::testing::Combine(::testing::Values(kFileTitle, kZoomPlus), ::testing::Range(0, 6)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(std::get<0>(info.param).name) + "_after" +
                                  std::to_string(std::get<1>(info.param)) + "reads";
                         });

}  // namespace
}  // namespace grani
