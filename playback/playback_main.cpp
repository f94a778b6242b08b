// PlaybackMain: the command line, the run of one program on a HeadlessBackend,
// the last line and the status, and the watchdog for a program that hangs.
#include "playback/playback_main.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "backends/headless/run_headless.h"
#include "entry/tool_error.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/file_io.h"

namespace grani {

namespace {

namespace fs = std::filesystem;

// Turns the arguments into an Invocation, checks what can be checked before a run (program name,
// script, folders), then builds the backend and the machine and lets RunScript drive the program
// on them. The script is searched for shots before it is moved into the backend, so those two
// steps must keep their order. A Watchdog lives just around the run and shares one flag with its
// thread under a mutex. How the run ended then picks both the last line and the returned status.
constexpr std::string_view kTool = "playback";

// A program that stops calling services cannot be stopped by an exception;
// this long after the timeout the watchdog ends the process itself.
constexpr std::chrono::seconds kWatchdogGrace{1};
// A script is a text typed or made by a tool: one longer than this is a
// mistake (a device or a wrong file named), not a script.
constexpr std::size_t kLongestScriptBytes = 64u << 20;
// Longer limits are taken as this, so clock arithmetic cannot overflow.
constexpr double kLongestTimeoutSeconds = 365.0 * 86400;

// The initial values stand for options not given. A repeated option overwrites the earlier value,
// except --arg, which may come once. After --help or --version, program and script stay empty.
struct Invocation {
  std::string program;
  std::string script;
  // Held in CP866 bytes, not the UTF-8 of the command line; unset when the program gets no
  // parameter.
  std::optional<std::string> arg;
  fs::path dir = ".";
  fs::path shots = ".";
  uint64_t heap = Heap::kDefaultBytes;
  double timeoutSeconds = 60;
  bool help = false;
  bool version = false;
};

// Not derived from std::exception, so a handler must name this type; PlaybackMain does, and
// answers with the message, the usage text and status 2.
struct UsageError {
  std::string message;
};

std::string Usage(const ProgramTable& programs) {
  std::string names;
  for (const ProgramEntry& p : programs) names += (names.empty() ? "" : ", ") + p.name;
  return "usage: playback PROGRAM SCRIPT [--arg TEXT] [--dir DIR] [--shots DIR] [--heap BYTES] [--timeout S]\n"
         "  PROGRAM is one of: " + names + "\n";
}

constexpr const char* kHelp =
    "Runs PROGRAM headless from SCRIPT against a virtual clock, so a run is exactly\n"
    "repeatable. The program's output passes through; the last line is \"exit N\",\n"
    "\"running\" or \"timeout\". Status 0, 2 for bad usage or a bad script, 3 for a\n"
    "timeout.\n"
    "  --arg TEXT     the program's one command-line parameter\n"
    "  --dir DIR      the program's current folder (default: this one)\n"
    "  --shots DIR    where \"shot NAME\" writes NAME.png (default: this folder)\n"
    "  --heap BYTES   the free heap at the start\n"
    "  --timeout S    wall-clock seconds before giving up (default 60)\n"
    "  --help, --version\n"
    "Script commands, one a line (# starts a comment): move X Y, press [BUTTON],\n"
    "release [BUTTON], click X Y [BUTTON], key K, type TEXT, wait MS, shot NAME.\n";

Invocation ReadCommandLine(int argc, const char* const* argv) {
  Invocation inv;
  std::vector<std::string> positional;
  bool haveArg = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // A lone "-" or an empty word counts as positional; any longer word starting with a dash must
    // be a known option.
    if (word.size() < 2 || word[0] != '-') {
      positional.push_back(word);
      continue;
    }
    // Reading goes on after these, so a bad option later on the line is still an error.
    if (word == "--help" || word == "--version") {
      (word == "--help" ? inv.help : inv.version) = true;
      continue;
    }
    const bool known =
        word == "--arg" || word == "--dir" || word == "--shots" || word == "--heap" || word == "--timeout";
    if (!known) throw UsageError{"unknown option " + word};
    // The next word is taken as the value whatever it looks like: "--arg --help" passes the text
    // "--help" and shows no help.
    if (i + 1 >= argc) throw UsageError{word + " needs a value"};
    const std::string value = argv[++i];
    if (word == "--arg") {
      // A flag of its own, because an empty --arg leaves inv.arg unset and a second one must still
      // be refused.
      if (haveArg) throw UsageError{"--arg given twice: the program takes one parameter"};
      haveArg = true;
      const std::string cp = cp866::FromUtf8(value);
      // A character without a CP866 code does not survive the way there and back, so a difference
      // means the text cannot be passed on unchanged.
      if (cp866::ToUtf8(cp) != value) throw UsageError{"--arg holds a character CP866 lacks"};
      // An empty command tail is no parameter at all.
      if (!cp.empty()) inv.arg = cp;
    } else if (word == "--dir") {
      inv.dir = value;
    } else if (word == "--shots") {
      inv.shots = value;
    } else if (word == "--heap") {
      const char* end = value.data() + value.size();
      // For an unsigned type from_chars takes no sign or leading space and reports overflow in ec.
      // It stops at the first non-digit, so "64k" leaves ptr at the k, short of end, and is
      // refused.
      const auto [ptr, ec] = std::from_chars(value.data(), end, inv.heap);
      if (value.empty() || ec != std::errc() || ptr != end) throw UsageError{"--heap needs a number of bytes"};
    } else {
      char* end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      // strtod also reads "inf" and "nan", and gives infinity on overflow; isfinite turns all of
      // these away. "0.5" and "1e3" pass, "10s" fails on the s left over.
      if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0)
        throw UsageError{"--timeout needs a number of seconds above 0"};
      inv.timeoutSeconds = std::min(seconds, kLongestTimeoutSeconds);
    }
  }
  // Comes before the count of positional words, so --help works without PROGRAM and SCRIPT.
  if (inv.help || inv.version) return inv;
  if (positional.size() != 2) throw UsageError{positional.size() < 2 ? "PROGRAM and SCRIPT are needed" : "too many arguments"};
  inv.program = positional[0];
  inv.script = positional[1];
  return inv;
}

// Ends the process with status 3 if the run is not over by the deadline.
class Watchdog {
 public:
  Watchdog(std::chrono::duration<double> limit, std::ostream& out)
      : thread_([this, limit, &out] {
          std::unique_lock lock(mutex_);
          // The predicate form ignores spurious wake-ups and returns at once if done_ was set
          // before the thread got here; it is false only when the limit passed with the run
          // unfinished.
          if (!wake_.wait_for(lock, limit, [this] { return done_; })) {
            out << "timeout\n" << std::flush;
            // _Exit runs no destructors and need not flush the C streams, so buffered output must
            // be pushed out first. The mutex is still held, so a run ending just now blocks in the
            // destructor and cannot print a second last line.
            std::fflush(nullptr);
            std::_Exit(3);
          }
        }) {}
  // The flag is set under the lock so the wake-up cannot fall between the thread's test and its
  // sleep. The join is required: destroying a joinable std::thread ends the process.
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  // Must stay the last member: members are built in order of declaration, and the thread uses the
  // three above as soon as it starts.
  std::thread thread_;
};

bool HasShots(const PlaybackScript& script) {
  return std::any_of(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::Shot; });
}

}  // namespace

int PlaybackMain(int argc, const char* const* argv, const ProgramTable& programs, std::ostream& out,
                 std::ostream& err) {
  Invocation inv;
  try {
    inv = ReadCommandLine(argc, argv);
  } catch (const UsageError& e) {
    ReportError(err, kTool, e.message, 2);
    err << Usage(programs);
    return 2;
  }
  if (inv.help) {
    out << Usage(programs) << kHelp;
    return 0;
  }
  if (inv.version) {
    out << "playback (grani) " << GRANI_VERSION << "\n";
    return 0;
  }

  const auto entry = std::find_if(programs.begin(), programs.end(),
                                  [&](const ProgramEntry& p) { return p.name == inv.program; });
  if (entry == programs.end()) {
    ReportError(err, kTool, "unknown program " + inv.program, 2);
    err << Usage(programs);
    return 2;
  }

  const file_io::WholeFile scriptText = file_io::ReadWholeFile(inv.script, kLongestScriptBytes);
  if (scriptText.error != 0) {
    return ReportError(err, kTool, "cannot read the script " + inv.script + ": " + file_io::ErrorText(scriptText.error), 2);
  }
  PlaybackScript script;
  try {
    script = ParseScript(scriptText.bytes);
  } catch (const ScriptError& e) {
    return ReportError(err, kTool, inv.script + ": " + e.what(), 2);
  }

  std::error_code ec;
  // With an error_code a failed lookup does not throw; it gives false and is reported like a
  // missing folder.
  if (!fs::is_directory(inv.dir, ec)) {
    return ReportError(err, kTool, "no folder " + inv.dir.string() + " for --dir", 2);
  }
  // Fixed now, so the run cannot move where shots go.
  const fs::path shots = fs::absolute(inv.shots, ec);
  // The folder matters only to a script that takes shots; others run even if it does not exist.
  if (HasShots(script) && !fs::is_directory(shots, ec)) {
    return ReportError(err, kTool, "no folder " + inv.shots.string() + " for the shots", 2);
  }

  HeadlessOptions options;
  options.shotsDir = shots;
  options.keepShots = false;  // each is on disk once taken
  options.timeout = std::chrono::duration<double>(inv.timeoutSeconds);
  HeadlessBackend backend(std::move(script), options);
  DosOptions dosOptions;
  dosOptions.currentDir = inv.dir;
  dosOptions.heapBytes = inv.heap;
  if (inv.arg) dosOptions.args.push_back(*inv.arg);
  dosOptions.out = &out;
  // The machine holds the display pages: too big for a thread's stack.
  const auto dos = std::make_unique<Dos>(backend, std::move(dosOptions));

  RunOutcome outcome;
  try {
    // With the default limit of 60 s this fires at 61 s, leaving the backend's own timeout time to
    // act first. Leaving the try block, normally or by an exception, joins the thread before any
    // result is printed below.
    Watchdog watchdog(options.timeout + kWatchdogGrace, out);
    outcome = RunScript(backend, [&] { entry->run(*dos); });
  } catch (const std::exception& e) {
    return ReportError(err, kTool, inv.program + " failed: " + e.what(), 1);
  }

  switch (outcome.kind) {
    case RunOutcome::Kind::Exited: out << "exit " << outcome.exitCode << "\n" << std::flush; return 0;
    case RunOutcome::Kind::Running: out << "running\n" << std::flush; return 0;
    case RunOutcome::Kind::Timeout: out << "timeout\n" << std::flush; return 3;
    case RunOutcome::Kind::ShotFailed: return ReportError(err, kTool, outcome.message, 2);
  }
  // Reached only if kind holds none of the values handled above.
  return 1;
}

}  // namespace grani
