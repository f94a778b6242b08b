// RunProgram: the entry's own options, then the program in a window with
// its data folders.
#include "entry/program_entry.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "backends/sdl/sdl_main.h"
#include "entry/data_folders.h"
#include "entry/tool_error.h"

namespace grani {

namespace {

void PrintHelp(const ProgramInfo& program) {
  std::cout << "usage: " << program.name << " [--record FILE] [--help | --version] " << program.arguments << "\n"
            << program.about << "\n"
            << "  --record FILE  write the window session to FILE as a playback script\n"
            << "  --help         print this help and end\n"
            << "  --version      print the version and end\n"
            << "F12 saves the picture as grani-NNNN.png in the current folder.\n"
            << "\n"
            << "A data file opened by its default name is looked up in the current folder, then\n"
            << "in the installed share/grani and in grani/ under each folder of $XDG_DATA_DIRS.\n"
            << "Files are saved to the current folder. The program needs a display: without\n"
            << "one it says so and ends with status 1.\n";
}

}  // namespace

int RunProgram(const ProgramInfo& program, int argc, char** argv) {
  // This pass over the whole line comes before any other parsing, so `--record --help` prints the
  // help instead of recording to a file called --help. If both options are given, the first one
  // wins.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintHelp(program);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << program.name << " (grani) " << GRANI_VERSION << "\n";
      return 0;
    }
  }
  WindowRun run;
  run.title = program.name;
  // Splits the rest: `--record s.txt a.pln` gives recordFile "s.txt" and args {"a.pln"}. argv[0]
  // is left out, and a repeated --record keeps the last file.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--record") != 0) {
      run.args.push_back(argv[i]);
      continue;
    }
    if (i + 1 >= argc) return ReportError(std::cerr, program.name, "--record needs a file", 2);
    // The increment steps over the file name, which would otherwise reach the program as an
    // argument.
    run.recordFile = argv[++i];
  }
  if (program.defaultFile) {
    // The first argument counts as the file; an empty one falls back to the default. Only `file`
    // loses its folders ("models/a.pln" becomes "a.pln"), args keep the full path.
    const std::string named = run.args.empty() ? std::string() : run.args.front();
    run.file = named.empty() ? program.defaultFile : std::filesystem::path(named).filename().string();
  }
  run.dataFiles = program.dataFiles;
  // An unset variable arrives as null, which selects the default folders; an empty executable path
  // just drops the prefix's folder.
  run.dataFolders = DataFolders(RunningExecutable(), std::getenv("XDG_DATA_DIRS"));
  return RunInWindow(run, program.run);
}

}  // namespace grani
