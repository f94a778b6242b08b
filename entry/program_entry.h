// The body of a program's main.cpp on the host: the entry's own options
// (--help, --version), the installed data folders, then the program in a
// real window. A program's main.cpp is
//   int main(int argc, char** argv) { return grani::RunProgram(kViewer, argc, argv); }
#pragma once

#include <string>
#include <vector>

namespace grani {

class Dos;

struct ProgramInfo {
  const char* name;       // the executable's name, the window's title
  const char* arguments;  // what follows the options in the usage line, e.g. "[MODEL.pln]"
  const char* about;      // what the program is, for --help (lines end with \n)
  // Data files the program opens by a default name (CP866): looked up in
  // the installed data folders when the current folder has none.
  std::vector<std::string> dataFiles;
  // The file it shows when none is named (the title names it); null for a
  // program that starts without one.
  const char* defaultFile;
  void (*run)(Dos&);
};

// `--help` or `--version` anywhere on the command line prints to stdout and
// returns 0 without opening a window; `--record FILE` writes the window
// session to FILE as a playback script. Every other argument is the
// program's, as before. Otherwise returns what RunInWindow returns; 2 for
// --record without a file.
int RunProgram(const ProgramInfo& program, int argc, char** argv);

}  // namespace grani
