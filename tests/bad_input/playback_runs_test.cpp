// Runs of the real playback executable, each a process of its own, for what
// only a whole process shows: its peak memory (a model padded to 100 MB
// opens in the memory of the plain model; a thousand shots are not held),
// a device named under an address-space limit, a script that is a FIFO,
// shots into a full disk and a shot name used twice.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/bad_input/bad_input_support.h"
#include "tests/bad_input/full_disk.h"
#include "platform/address_sanitizer.h"

namespace grani::bad_input {
namespace {

namespace fs = std::filesystem;

struct ChildRun {
  int status = -1;      // the exit status; -1 when it did not exit
  long peakKb = 0;      // the most memory it held (ru_maxrss)
  std::string out, err;
};

// playback with the arguments, its output in files of the folder. An
// address-space limit (bytes, 0: none) is set in the child; a child still
// running after a minute is ended by its alarm.
ChildRun RunPlayback(const TempFolder& folder, const std::vector<std::string>& args, rlim_t addressLimit = 0) {
  const fs::path out = folder.path() / "child.out", err = folder.path() / "child.err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(o, 1);
    ::dup2(e, 2);
    if (addressLimit) {
      const rlimit limit{addressLimit, addressLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::alarm(60);
    std::vector<char*> argv{const_cast<char*>(GRANI_PLAYBACK_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ChildRun run;
  int raw = 0;
  rusage usage{};
  if (::wait4(pid, &raw, 0, &usage) != pid) return run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.peakKb = usage.ru_maxrss;
  run.out = folder.Read("child.out");
  run.err = folder.Read("child.err");
  return run;
}

class PlaybackRun : public ::testing::Test {
 protected:
  ChildRun Viewer(const std::string& model, const std::string& script = "wait 300\n") {
    folder_.Write("s.txt", script);
    return RunPlayback(folder_, {"viewer", (folder_.path() / "s.txt").string(), "--dir", folder_.path().string(),
                                 "--shots", folder_.path().string(), "--arg", model});
  }
  TempFolder folder_;
};

// The padding after the model is never read; the padding inside it (text
// after the vertex count, which the reader skips) streams by in chunks.
TEST_F(PlaybackRun, AModelPaddedTo100MegabytesOpensInTheMemoryOfThePlainOne) {
  // Written a megabyte at a time: the test process stays small, as its
  // children start from a copy of it.
  const std::string plain = ModelOf(800, 800);
  const auto padded = [&](const std::string& name, const std::string& before, const std::string& after) {
    std::ofstream out(folder_.path() / name, std::ios::binary);
    out << before;
    const std::string megabyte(1u << 20, 'x');
    for (int i = 0; i < 100; ++i) out << megabyte;
    out << after;
  };
  folder_.Write("plain.pln", plain);
  padded("tail.pln", plain + "\r\n", "");
  padded("inside.pln", "800 ", plain.substr(plain.find('\n')));
  const ChildRun base = Viewer("plain.pln");
  ASSERT_EQ(base.out, "running\n") << base.err;
  for (const char* name : {"tail.pln", "inside.pln"}) {
    const ChildRun padded = Viewer(name, "wait 300\nshot seen\n");
    ASSERT_EQ(padded.out, "running\n") << padded.err;
    std::cout << name << ": peak " << padded.peakKb << " KB, the plain model " << base.peakKb << " KB\n";
    EXPECT_LT(padded.peakKb, base.peakKb + 4096) << name;
  }
}

// Under a 2 GB address-space limit, as the report of the fault ran it: the
// device is refused unread, the viewer runs with an empty model.
TEST_F(PlaybackRun, TheViewerOnDevZeroUnderAnAddressLimitRunsWithAnEmptyModel) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer needs the whole address space";
  folder_.Write("s.txt", "wait 300\n");
  const ChildRun run = RunPlayback(folder_, {"viewer", (folder_.path() / "s.txt").string(), "--arg", "/dev/zero"},
                                   rlim_t(2) << 30);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "running\n") << run.err;
}

TEST_F(PlaybackRun, AScriptThatIsAFifoIsRefusedUnread) {
  ASSERT_EQ(::mkfifo((folder_.path() / "fifo").c_str(), 0600), 0);
  const ChildRun run = RunPlayback(folder_, {"viewer", (folder_.path() / "fifo").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot read the script " + (folder_.path() / "fifo").string() + ": not a regular file"),
            std::string::npos)
      << run.err;
}

// Each shot is written when taken and let go: a thousand take the memory of ten.
TEST_F(PlaybackRun, AThousandShotsAreWrittenAsTakenNotHeld) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's quarantine holds freed blocks";
  const auto shots = [](int count) {
    std::string script = "wait 300\n";
    for (int i = 0; i < count; ++i) script += "shot s" + std::to_string(i) + "\n";
    return script;
  };
  const ChildRun ten = Viewer("none.pln", shots(10));
  const ChildRun thousand = Viewer("none.pln", shots(1000));
  ASSERT_EQ(thousand.out, "running\n") << thousand.err;
  EXPECT_TRUE(fs::exists(folder_.path() / "s999.png"));
  std::cout << "1000 shots: peak " << thousand.peakKb << " KB, 10 shots " << ten.peakKb << " KB\n";
  EXPECT_LT(thousand.peakKb, ten.peakKb + 8192);
}

// The later shot of a name replaces the earlier one: helpview's cursor on
// line 1, then on line 2.
TEST_F(PlaybackRun, AShotNameUsedTwiceHoldsTheLaterShot) {
  folder_.Write("t.hlp", "one\r\ntwo\r\nthree\r\n");
  folder_.Write("s.txt", "wait 200\nshot a\nshot first\nkey Down\nwait 200\nshot a\nshot second\n");
  const ChildRun run = RunPlayback(folder_, {"helpview", (folder_.path() / "s.txt").string(), "--dir",
                                             folder_.path().string(), "--shots", folder_.path().string(), "--arg",
                                             "t.hlp"});
  ASSERT_EQ(run.out, "running\n") << run.err;
  EXPECT_EQ(folder_.Read("a.png"), folder_.Read("second.png"));
  EXPECT_NE(folder_.Read("a.png"), folder_.Read("first.png"));
}

// A full disk says what the system said, and the run stops with status 2.
TEST_F(PlaybackRun, AShotIntoAFullDiskSaysWhatTheSystemSaid) {
  FullDisk full(folder_.path() / "full");
  if (!full.Mounted()) GTEST_SKIP() << "this machine allows no mount; the save rows use the write-failure hook";
  full.Fill();
  folder_.Write("s.txt", "wait 300\nshot x\n");
  const ChildRun run = RunPlayback(folder_, {"viewer", (folder_.path() / "s.txt").string(), "--shots",
                                             (folder_.path() / "full").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("shot x: cannot write " + (folder_.path() / "full" / "x.png").string() +
                         ": No space left on device"),
            std::string::npos)
      << run.err;
  full.Empty();
  EXPECT_EQ(fs::is_empty(folder_.path() / "full"), true);
}

}  // namespace
}  // namespace grani::bad_input
