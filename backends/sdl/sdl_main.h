// The body of a program's main: open the window, build the machine, run the
// program. The programs reach it through entry/program_entry.h, which reads
// the entry's own options first; the tests' probe calls it directly:
//   int main(int argc, char** argv) { return grani::RunInWindow("window_probe", argc, argv, grani::RunWindowProbe); }
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grani {

class Dos;

struct WindowRun {
  std::string title;
  // The program's parameters, UTF-8 as the command line gives them.
  std::vector<std::string> args;
  // Reads of these data file names (CP866) fall back to these folders when
  // the current folder has no such file (Disk::SetDataFolders).
  std::vector<std::string> dataFiles;
  std::vector<std::filesystem::path> dataFolders;
  // The program's file, named in the title after the program; none: empty.
  std::string file;
  // Where the session is written as a playback script; none: empty.
  std::filesystem::path recordFile;
};

// Runs `program` in a window as `run` says, with "." as its current
// directory. Returns the code of its ProgramExit, 0 when it returns; with no
// display, or a record file that cannot be written, says so in one line on
// stderr and returns 1.
int RunInWindow(const WindowRun& run, void (*program)(Dos&));
// The same with argv[1..] as the parameters and no data folders.
int RunInWindow(const char* title, int argc, char** argv, void (*program)(Dos&));

}  // namespace grani
