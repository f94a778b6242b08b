// The window backend in this process, on a private Xvfb: what reaches the
// screen and when, idle polls, and window events turned into the machine's
// input. Events are pushed into SDL's queue as the window system would.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/dos.h"
#include "platform/program_exit.h"
#include "tests/sdl/e2e/x_display.h"

namespace grani {
namespace {

using Clock = std::chrono::steady_clock;

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::FindInPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    xvfb_ = e2e::XvfbServer::Start(640, 480, error);
    ASSERT_TRUE(xvfb_) << error;
    ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    backend_ = SdlBackend::Open("sdl_backend_test", error);
    ASSERT_TRUE(backend_) << error;
    dos_ = std::make_unique<Dos>(*backend_);
    dos_->graph.InitGraph();
    Settle();
  }
  void TearDown() override {
    dos_.reset();
    backend_.reset();
  }

  // Polls until what was drawn is on the screen (a frame at most).
  void Settle() {
    const auto end = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < end) backend_->Poll(ServiceCall::MouseRead);
  }
  // Polls until a picture more than `before` was presented, or 200 ms.
  bool PresentedAfter(uint64_t before) {
    const auto end = Clock::now() + std::chrono::milliseconds(200);
    while (Clock::now() < end) {
      backend_->Poll(ServiceCall::MouseRead);
      if (backend_->PresentCount() > before) return true;
    }
    return false;
  }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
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

  std::unique_ptr<e2e::XvfbServer> xvfb_;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<Dos> dos_;
};

// Xvfb offers no direct rendering (no DRI3, DRI2 or NV-GLX): the window is
// drawn by SDL's software renderer, and no GL driver was loaded to find that
// out (Mesa's stays resident once loaded, some 70 MB). No test here chooses
// GL, so nothing else in this process loads one.
TEST_F(SdlBackendTest, WithoutDirectRenderingNoGlDriverIsLoaded) {
  if (std::getenv("SDL_RENDER_DRIVER")) GTEST_SKIP() << "SDL_RENDER_DRIVER chooses the renderer";
  EXPECT_EQ(backend_->RendererName(), "software");
  std::ifstream maps("/proc/self/maps");
  ASSERT_TRUE(maps);
  std::set<std::string> loaded;
  for (std::string line; std::getline(maps, line);)
    for (const char* gl : {"/libGL", "/libEGL", "_dri.so", "/libgallium", "/libLLVM"})
      if (line.find(gl) != std::string::npos) loaded.insert(line.substr(line.find('/')));
  for (const std::string& library : loaded) ADD_FAILURE() << "loaded: " << library;
}

TEST_F(SdlBackendTest, NothingIsPresentedWhenNothingChanged) {
  const uint64_t before = backend_->PresentCount();
  for (int i = 0; i < 50; ++i) backend_->Poll(ServiceCall::MouseRead);
  dos_->graph.SetVisualPage(0);  // the same page, nothing drawn
  EXPECT_EQ(backend_->PresentCount(), before);
  // The same pixels drawn again: the page's version moves, the picture not.
  dos_->graph.SetFillStyle(SolidFill, 0);
  dos_->graph.Bar(10, 10, 20, 20);
  EXPECT_FALSE(PresentedAfter(before));
}

TEST_F(SdlBackendTest, DrawingAndTheCursorReachTheScreenFromThePoll) {
  uint64_t before = backend_->PresentCount();
  dos_->graph.PutPixel(5, 5, 14);
  EXPECT_TRUE(PresentedAfter(before));
  // Once: further polls find the screen up to date.
  before = backend_->PresentCount();
  EXPECT_FALSE(PresentedAfter(before));
  dos_->mouse.Show();
  EXPECT_TRUE(PresentedAfter(before));
  before = backend_->PresentCount();
  dos_->mouse.Hide();
  EXPECT_TRUE(PresentedAfter(before));
  // Drawing on the page that is not shown shows nothing.
  dos_->graph.SetGraphMode(VGAMed);
  Settle();
  before = backend_->PresentCount();
  dos_->graph.SetActivePage(1);
  dos_->graph.PutPixel(5, 5, 14);
  EXPECT_FALSE(PresentedAfter(before));
  dos_->graph.SetVisualPage(1);  // at once, without a poll
  EXPECT_EQ(backend_->PresentCount(), before + 1);
}

TEST_F(SdlBackendTest, PageFlipsRunAtTheDisplaysRateNeverFaster) {
  dos_->graph.SetGraphMode(VGAMed);
  Settle();
  constexpr int kFlips = 30;
  const auto start = Clock::now();
  for (int i = 0; i < kFlips; ++i) {
    const int hidden = 1 - dos_->graph.GetVisualPage();
    dos_->graph.SetActivePage(int16_t(hidden));
    dos_->graph.PutPixel(i, 0, 15);
    dos_->graph.SetVisualPage(int16_t(hidden));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Xvfb reports 60 Hz or nothing (taken as 60): one flip a frame, so 30
  // flips span 28 whole frames at least.
  EXPECT_GE(seconds, 28 / 60.0);
  EXPECT_LT(seconds, 3.0);
}

TEST_F(SdlBackendTest, AnIdlePollWaitsAndABusyOneDoesNot) {
  const auto time = [&](bool draw) {
    const auto start = Clock::now();
    for (int i = 0; i < 50; ++i) {
      if (draw) dos_->graph.PutPixel(i, 100, 1 + i % 15);
      dos_->keyboard.KeyPressed();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  EXPECT_GT(time(false), 50 * 0.002);  // a few milliseconds a poll
  Settle();
  EXPECT_LT(time(true), 50 * 0.002);   // drawing between polls: no waiting
}

TEST_F(SdlBackendTest, KeysAndTextBecomeBiosKeys) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F1;
  Push(e);
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;  // the window's own: full screen
  Push(e);
  e.key.keysym.scancode = SDL_SCANCODE_Q;
  e.key.keysym.mod = 0;
  Push(e);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "й", sizeof text.text.text);
  Push(text);
  Keyboard& k = dos_->keyboard;
  ASSERT_TRUE(k.KeyPressed());
  EXPECT_EQ(k.ReadKey(), 0);
  EXPECT_EQ(k.ReadKey(), 59);
  EXPECT_EQ(k.ReadKey(), 0xA9);  // й in CP866
  EXPECT_FALSE(k.KeyPressed());
}

TEST_F(SdlBackendTest, AClickPushedAtOnceIsReadPressedThenReleased) {
  Mouse& m = dos_->mouse;
  const auto readUntil = [&](uint16_t buttons) {
    const auto end = Clock::now() + std::chrono::seconds(1);
    MouseReading r = m.Read();
    while (r.buttons != buttons && Clock::now() < end) r = m.Read();
    return r;
  };
  // The press and release come together, the first at a new place: the
  // pointer gets there, the press stands, then the release.
  PushButton(true, 100, 200);
  PushButton(false, 100, 200);
  MouseReading r = m.Read();
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 200);
  EXPECT_EQ(r.buttons, 0);
  r = readUntil(1);
  EXPECT_EQ(r.buttons, 1);
  const auto pressed = Clock::now();
  EXPECT_EQ(readUntil(0).buttons, 0);
  EXPECT_GE(Clock::now() - pressed, std::chrono::milliseconds(18));
  // Where the pointer already is, a press waits for nothing (once the
  // release has stood and been read).
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  for (int i = 0; i < common::InputQueue::kButtonHoldPolls; ++i) m.Read();
  PushButton(true, 100, 200);
  EXPECT_EQ(m.Read().buttons, 1);
}

TEST_F(SdlBackendTest, ClosingTheWindowRunsTheCloseHandler) {
  bool handled = false;
  dos_->SetCloseHandler([&] {
    handled = true;
    throw ProgramExit{7};
  });
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  try {
    dos_->mouse.Read();
    FAIL() << "the run did not end";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 7);
  }
  EXPECT_TRUE(handled);
}

TEST_F(SdlBackendTest, ReadKeyWaitsForTheWindowsInput) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  Push(e);
  EXPECT_EQ(dos_->keyboard.ReadKey(), 27);
}

}  // namespace
}  // namespace grani
