// PlaybackMain end to end on small programs of the test's own: output passes
// through, the last line and status for each way a run ends, the options,
// and status 2 with a reason for bad usage, bad scripts and failed shots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "backends/headless/palette_png.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "playback/playback_main.h"
#include "tests/support/temp_folder.h"

namespace grani {
namespace {

namespace fs = std::filesystem;

// Programs that each show one thing the tool must pass on.
ProgramTable TestPrograms(bool* ran) {
  // The programs keep the pointer, so the flag must outlive the run. Each sets it before anything
  // else, which lets a test tell a refused run from one that started.
  return {
      // Greets its parameter, exits with ParamCount once Esc is read.
      {"greeter",
       [ran](Dos& dos) {
         *ran = true;
         dos.console.WriteLine("hello "_cp.str() + dos.ParamStr(1));
         // Without an Esc in the script this loop never ends by itself, and the run has to be
         // ended from outside, giving "running".
         while (dos.keyboard.ReadKey() != 27) {
         }
         // The exit code shows whether --arg reached the program: 1 with it, 0 without.
         dos.console.Exit(dos.ParamCount());
       }},
      // Returns at once.
      {"quiet", [ran](Dos&) { *ran = true; }},
      // Draws stripes and runs on.
      {"painter",
       [ran](Dos& dos) {
         *ran = true;
         dos.graph.InitGraph();
         // Sixteen stripes of 40 columns fill the 640 exactly, so the colour at x is x / 40.
         for (int c = 0; c < 16; ++c) {
           dos.graph.SetFillStyle(SolidFill, c);
           dos.graph.Bar(c * 40, 0, c * 40 + 39, 479);
         }
         // Never returns, but calls a service on every turn, unlike the stuck program in the
         // watchdog test.
         for (;;) dos.mouse.Read();
       }},
      // Writes a file in its current folder and tells its free heap.
      {"filer",
       [ran](Dos& dos) {
         *ran = true;
         // The relative name makes the file land in whatever folder --dir names.
         dos.disk.WriteFileReplacing("out.txt", "made");
         dos.console.WriteLine(std::to_string(dos.heap.MaxAvail()));
       }},
      // Keeps reading the clock, forever.
      {"spinner",
       [ran](Dos& dos) {
         *ran = true;
         for (;;) dos.clock.Ticks();
       }},
  };
}

class PlaybackMainTest : public ::testing::Test {
 protected:
  // Writes the script and returns its full path. A second call with the same name replaces the
  // first script, so a test that needs several at once must name them apart.
  std::string Script(const std::string& text, const std::string& name = "script.txt") {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "playback");
    // The pointers refer into args, which must not change once they are collected.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    // Cleared on each call, so the streams and the flag describe the latest run only.
    out_.str("");
    err_.str("");
    ran_ = false;
    return PlaybackMain(int(argv.size()), argv.data(), TestPrograms(&ran_), out_, err_);
  }

  testing::TempFolder folder_;
  // Initialised from folder_, so the order of these two members matters.
  const fs::path dir_ = folder_.path();
  std::ostringstream out_;
  std::ostringstream err_;
  bool ran_ = false;
};

TEST_F(PlaybackMainTest, OutputPassesThroughAndTheLastLineSaysHowItEnded) {
  // Status 0 is the tool's own: the program's exit code 1 appears only in the last line. The
  // parameter goes in as UTF-8, is handled by the program as CP866 and comes out as UTF-8 again.
  EXPECT_EQ(Run({"greeter", Script("key 'x'\nkey Esc\n"), "--arg", "мир"}), 0);
  EXPECT_EQ(out_.str(), "hello мир\nexit 1\n");
  EXPECT_EQ(err_.str(), "");

  EXPECT_EQ(Run({"greeter", Script("key Esc\n")}), 0);
  EXPECT_EQ(out_.str(), "hello \nexit 0\n");

  EXPECT_EQ(Run({"quiet", Script("")}), 0);
  EXPECT_EQ(out_.str(), "exit 0\n");

  // No Esc: ReadKey waits out the script and its grace time.
  EXPECT_EQ(Run({"greeter", Script("key 'a'\n"), "--arg", ""}), 0);
  EXPECT_EQ(out_.str(), "hello \nrunning\n");
}

TEST_F(PlaybackMainTest, ShotsGoToTheShotsFolderAndDirIsTheProgramsFolder) {
  fs::create_directories(dir_ / "shots");
  fs::create_directories(dir_ / "work");
  EXPECT_EQ(Run({"painter", Script("wait 10\nshot stripes\n"), "--shots", (dir_ / "shots").string()}), 0);
  EXPECT_EQ(out_.str(), "running\n");
  const auto image = ReadPalettePng(dir_ / "shots" / "stripes.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  // Column 203 lies in the stripe from 200 to 239, which has colour 5.
  EXPECT_EQ(image->At(5 * 40 + 3, 100), 5);

  // The figure given to --heap is the one the program reads back through MaxAvail.
  EXPECT_EQ(Run({"filer", Script(""), "--dir", (dir_ / "work").string(), "--heap", "123456"}), 0);
  EXPECT_EQ(out_.str(), "123456\nexit 0\n");
  std::ifstream made(dir_ / "work" / "out.txt");
  std::string text;
  made >> text;
  EXPECT_EQ(text, "made");
}

TEST_F(PlaybackMainTest, WallClockTimeoutPrintsTimeoutAndGivesThree) {
  const auto start = std::chrono::steady_clock::now();
  // The wait is so long that the script cannot run out first; only the 0.2 seconds of real time
  // can end this run.
  EXPECT_EQ(Run({"spinner", Script("wait 4000000000\n"), "--timeout", "0.2"}), 3);
  EXPECT_EQ(out_.str(), "timeout\n");
  // A generous bound, so that a slow machine does not fail the test, on a clock that time changes
  // do not affect.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(PlaybackMainTest, HelpAndVersionAnswerOnStdoutAndRunNothing) {
  const std::string script = Script("key Esc\n");
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.str().rfind("usage: playback PROGRAM SCRIPT", 0), 0u) << out_.str();
  EXPECT_NE(out_.str().find("--timeout S"), std::string::npos) << out_.str();
  // The words before --version would make a valid run by themselves, so this shows that the option
  // wins over running the program.
  EXPECT_EQ(Run({"greeter", script, "--version"}), 0);
  EXPECT_TRUE(out_.str().starts_with("playback (grani) ")) << out_.str();
  for (const char* asked : {"--help", "--version"}) {
    EXPECT_EQ(Run({asked}), 0);
    EXPECT_FALSE(ran_);
    EXPECT_EQ(err_.str(), "");
  }
  // As the value of --arg it is the program's parameter, as before.
  EXPECT_EQ(Run({"greeter", script, "--arg", "--help"}), 0);
  EXPECT_EQ(out_.str(), "hello --help\nexit 1\n");
}

TEST_F(PlaybackMainTest, UsageErrorsGiveTwoWithTheUsageAndRunNothing) {
  // A valid script, so a row that names it fails only for the fault it is there to show.
  const std::string script = Script("wait 1\n");
  // Rows: too few and too many words, unknown option, option without its
  // value, bad numbers, --arg twice or outside CP866, unknown program.
  const std::vector<std::vector<std::string>> cases{
      {},
      {"greeter"},
      {"greeter", script, "extra"},
      {"greeter", script, "--frob"},
      {"greeter", script, "-v"},
      {"greeter", script, "--heap"},
      {"greeter", script, "--heap", "lots"},
      {"greeter", script, "--heap", "-1"},
      {"greeter", script, "--timeout", "0"},
      {"greeter", script, "--timeout", "soon"},
      {"greeter", script, "--arg", "a", "--arg", "b"},
      {"greeter", script, "--arg", "5€"},
      {"nosuch", script},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    // The empty row still passes the program name, which Run puts in front.
    EXPECT_EQ(Run(args), 2) << shown;
    EXPECT_FALSE(ran_) << shown;
    EXPECT_EQ(out_.str(), "") << shown;
    EXPECT_NE(err_.str().find("usage: playback PROGRAM SCRIPT"), std::string::npos) << shown << err_.str();
  }
}

TEST_F(PlaybackMainTest, ProblemsBeforeTheRunGiveTwoWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string good = Script("wait 1\n");
  const std::string bad = Script("move 1 1\n# fine\nclick 10\nwait 5\n", "bad.txt");
  const std::string withShot = Script("shot x\n", "shot.txt");
  const std::vector<Case> cases{
      {{"greeter", (dir_ / "none.txt").string()}, "cannot read the script"},
      {{"greeter", dir_.string()}, "cannot read the script"},
      {{"greeter", bad}, "line 3: missing argument: click 10"},
      {{"greeter", good, "--dir", (dir_ / "nowhere").string()}, "no folder"},
      {{"greeter", withShot, "--shots", (dir_ / "nowhere").string()}, "no folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.message;
    EXPECT_FALSE(ran_) << c.message;
    EXPECT_EQ(out_.str(), "") << c.message;
    // Only part of the text is compared, as the full message may also hold a path that changes
    // from run to run.
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
}

TEST_F(PlaybackMainTest, AShotThatCannotBeWrittenGivesTwo) {
  // The folder is there, the subfolder the name asks for is not.
  EXPECT_EQ(Run({"painter", Script("shot sub/x\n"), "--shots", dir_.string()}), 2);
  // Unlike a missing --shots folder, which is refused beforehand, this failure comes to light only
  // once the program has started.
  EXPECT_TRUE(ran_);
  EXPECT_NE(err_.str().find("shot sub/x: cannot write "), std::string::npos) << err_.str();
  EXPECT_EQ(out_.str().find("running"), std::string::npos);
}

TEST(PlaybackWatchdog, AProgramThatStopsCallingServicesIsEndedWithThree) {
  // In this style the child process starts the test binary afresh and runs this body from the top,
  // so it writes its own script, named by its own process number, before it reaches EXPECT_EXIT.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path script = fs::temp_directory_path() / ("grani-watchdog-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "wait 10\n";
  const ProgramTable programs{{"stuck", [](Dos&) {
                                 // Sleeps without ever calling a Dos service, so the run cannot be
                                 // ended from within such a call. The whole process has to exit,
                                 // which is why this needs a death test.
                                 for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                               }}};
  const std::string path = script.string();
  const char* argv[] = {"playback", "stuck", path.c_str(), "--timeout", "0.1"};
  // The count must match the five entries of argv.
  EXPECT_EXIT(PlaybackMain(5, argv, programs, std::cout, std::cerr), ::testing::ExitedWithCode(3), "");
  fs::remove(script);
}

}  // namespace
}  // namespace grani
