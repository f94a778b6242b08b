// RunInWindow where there is no display: one line on stderr saying so, and
// status 1, before the program runs - whatever the DISPLAY is, unless the
// user asks SDL for a driver that shows nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/e2e/child_process.h"

namespace grani::e2e {
namespace {

namespace fs = std::filesystem;

// A display number no X server listens on here.
std::string DeadDisplay() {
  for (int n = 4242;; ++n)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(RunInWindow, NoDisplayIsOneLineAndStatusOne) {
  const fs::path out = fs::temp_directory_path() / ("grani_no_display_" + std::to_string(::getpid()) + ".txt");
  struct Case {
    const char* what;
    std::vector<std::string> env;
    const char* reason;
  };
  const Case cases[] = {
      {"no DISPLAY", {"-u", "DISPLAY"}, "DISPLAY is not set"},
      {"an empty DISPLAY", {"DISPLAY="}, "DISPLAY is not set"},
      {"a DISPLAY with no server", {"DISPLAY=" + DeadDisplay()}, "cannot connect to display :"},
      // X11 asked for by name: SDL's own reason.
      {"X11 chosen, no DISPLAY", {"-u", "DISPLAY", "SDL_VIDEODRIVER=x11"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {"env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
    argv.insert(argv.end(), c.env.begin(), c.env.end());
    argv.push_back(GRANI_PROBE_EXE);
    ChildProcess::Options options;
    options.output = out;
    std::string error;
    const auto status = RunToEnd(argv, options, std::chrono::seconds(20), error);
    ASSERT_TRUE(status) << c.what << ": " << error;
    EXPECT_EQ(*status, 1) << c.what;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].rfind("window_probe: no display to open a window on (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
  fs::remove(out);
}

// Asked for by name, the driver that shows nothing runs the program, unseen.
TEST(RunInWindow, OffscreenRunsWhenAskedFor) {
  ChildProcess::Options options;
  options.quiet = true;
  std::string error;
  auto child = ChildProcess::Start({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen",
                                    GRANI_PROBE_EXE},
                                   options, error);
  ASSERT_TRUE(child) << error;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(child->Running());
  child->Terminate();
}

}  // namespace
}  // namespace grani::e2e
