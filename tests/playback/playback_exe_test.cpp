// The installed shape of the tool: the real playback executable, started as
// outside tests start it, with its own programs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace grani {
namespace {

namespace fs = std::filesystem;

// Starts the real playback program through the shell and checks its exit status, standard output
// and standard error, which Result carries together. The fixture gives each test a temporary
// folder; the test writes its script there, Run makes it the current folder, and shots with
// relative names land there too.
struct Result {
  int status;
  std::string out;
  std::string err;
};

class PlaybackExeTest : public ::testing::Test {
 protected:
  // A file that cannot be opened reads as an empty string.
  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs playback in the test's folder with the arguments (no quoting needed).
  Result Run(const std::string& args) {
    // The arguments stay unquoted so that the shell splits them into words; an empty string passes
    // none.
    const std::string command = "cd '" + dir_.string() + "' && '" + GRANI_PLAYBACK_EXE + "' " + args +
                                " >stdout.txt 2>stderr.txt";
    // This is a wait status, not an exit code; -1 below stands for a shell that did not exit
    // normally.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "stdout.txt"), Slurp(dir_ / "stderr.txt")};
  }

  testing::TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  const fs::path dir_ = folder_.path();
};

TEST_F(PlaybackExeTest, BadUsageGivesTwoWithTheUsageOnStderr) {
  // The temporary stream closes at the end of the statement, so the script is complete before Run.
  std::ofstream(dir_ / "s.txt") << "wait 1\n";
  for (const std::string args : {"", "modeler", "nosuch s.txt", "viewer s.txt --frob", "helpview s.txt --heap"}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_NE(r.err.find("usage: playback PROGRAM SCRIPT"), std::string::npos) << args << ": " << r.err;
  }
}

TEST_F(PlaybackExeTest, ABadScriptLineIsShownWithItsNumberAndNothingRuns) {
  std::ofstream(dir_ / "bad.txt") << "wait 10\n\nkey Nowhere\n";
  const Result r = Run("modeler bad.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("key Nowhere"), std::string::npos) << r.err;
}

// Each program runs and ends with one of the three last lines.
TEST_F(PlaybackExeTest, EachProgramRuns) {
  std::ofstream(dir_ / "s.txt") << "wait 100\nshot end\n";
  for (const char* name : {"modeler", "viewer", "helpview"}) {
    // Otherwise the previous program's shot would satisfy the check below.
    fs::remove(dir_ / "end.png");
    const Result r = Run(std::string(name) + " s.txt --timeout 30");
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    // The search starts before the final newline. For "a\nexit 0\n" it finds index 1 and keeps
    // "exit 0\n"; with a single line rfind gives npos, and npos + 1 is 0.
    const std::string lastLine = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_TRUE(lastLine == "running\n" || lastLine.rfind("exit ", 0) == 0) << name << ": " << r.out;
    EXPECT_TRUE(fs::exists(dir_ / "end.png")) << name;
  }
}

TEST_F(PlaybackExeTest, AShotThatCannotBeWrittenGivesTwo) {
  std::ofstream(dir_ / "s.txt") << "shot missing/x\n";
  const Result r = Run("modeler s.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing/x.png"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace grani
