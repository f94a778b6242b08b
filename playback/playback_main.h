// The playback tool as a function: reads its command line, runs the chosen
// program headless against the script, and prints how the run ended. The
// real executable passes the real programs; tests pass programs of their own.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace grani {

class Dos;

struct ProgramEntry {
  std::string name;
  // Runs the program on the machine; returning means exit code 0.
  std::function<void(Dos&)> run;
};
using ProgramTable = std::vector<ProgramEntry>;

// playback PROGRAM SCRIPT [--arg TEXT] [--dir DIR] [--shots DIR] [--heap BYTES] [--timeout S]
// playback --help | --version      (to `out`, status 0; nothing is run)
//
// The program's standard output goes to `out`, followed by one last line:
// "exit N", "running" or "timeout". Returns 0 for those but timeout, which is
// 3; 2 for bad usage, a bad script (nothing is run), or a shot that cannot be
// written, with the reason on `err`. A program that stops calling the
// machine's services is ended by a watchdog a second after the timeout: it
// prints "timeout" and ends the process with status 3.
int PlaybackMain(int argc, const char* const* argv, const ProgramTable& programs, std::ostream& out,
                 std::ostream& err);

}  // namespace grani
