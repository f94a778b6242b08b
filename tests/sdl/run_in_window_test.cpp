// RunInWindow where there is no display: one line on stderr saying so, and
// status 1, before the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/sdl/e2e/child_process.h"

namespace grani::e2e {
namespace {

TEST(RunInWindow, NoDisplayIsOneLineAndStatusOne) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "grani_no_display.txt";
  ChildProcess::Options options;
  options.output = out;
  std::string error;
  // X11 only, and no display named for it.
  const auto status = RunToEnd({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11", GRANI_PROBE_EXE},
                               options, std::chrono::seconds(20), error);
  ASSERT_TRUE(status) << error;
  EXPECT_EQ(*status, 1);
  std::ifstream in(out);
  std::string first, second;
  std::getline(in, first);
  EXPECT_NE(first.find("window_probe: no display"), std::string::npos) << first;
  EXPECT_FALSE(std::getline(in, second)) << "a second line: " << second;
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace grani::e2e
