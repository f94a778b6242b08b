// The X server ending under a running program: the program ends at once with
// the lost-display status (not the modeler's ordinary 1) and one line on
// stderr saying why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/sdl_window.h"
#include "tests/sdl/e2e/child_process.h"
#include "tests/sdl/e2e/x_display.h"

namespace grani::e2e {
namespace {

namespace fs = std::filesystem;

// Each program in GRANI_LOSS_PROGRAMS runs as a child on its own Xvfb server, which is destroyed
// once the program's window has appeared. The test then waits for the child and compares its exit
// status and captured output with the expected ones. The window has to be seen before the server
// goes, or the child could fail to open the display instead of losing it.
class DisplayLoss : public ::testing::TestWithParam<const char*> {};

TEST_P(DisplayLoss, EndsWithItsOwnStatusAndOneLine) {
  const fs::path exe = GetParam();
  const std::string title = exe.filename().string();
  std::string error;
  std::unique_ptr<XvfbServer> xvfb = XvfbServer::Start(1024, 768, error);
  if (!xvfb) GTEST_SKIP() << error;
  const fs::path dir = fs::temp_directory_path() / ("grani_display_loss_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ChildProcess::Options options;
  options.workDir = dir;
  options.output = dir / "output.txt";
  // env drops SDL_VIDEODRIVER so that a driver set in the caller's environment cannot keep the
  // program off this server. It then execs the program in its own place, so the status waited for
  // is the program's.
  auto program = ChildProcess::Start({"env", "-u", "SDL_VIDEODRIVER", "DISPLAY=" + xvfb->display(), exe.string()},
                                     options, error);
  ASSERT_TRUE(program) << error;
  {
    std::unique_ptr<XDisplay> x = XDisplay::Open(xvfb->display(), error);
    ASSERT_TRUE(x) << error;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!x->FindWindow(title) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(x->FindWindow(title)) << "no window titled " << title;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // running its main loop
  }
  xvfb.reset();  // the X server ends
  const auto status = program->Wait(std::chrono::seconds(10));
  ASSERT_TRUE(status) << "still running with its display gone";
  EXPECT_EQ(*status, sdl::kDisplayLostStatus);
  std::ifstream in(dir / "output.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The file takes stdout and stderr together, so a stray line on either fails this too.
  EXPECT_EQ(lines, std::vector<std::string>{title + ": lost the connection to the display"});
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Programs, DisplayLoss, ::testing::Values(GRANI_LOSS_PROGRAMS),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return fs::path(info.param).filename().string();
                         });

}  // namespace
}  // namespace grani::e2e
