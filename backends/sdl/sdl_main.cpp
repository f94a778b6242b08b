// RunInWindow: the window, the machine and the program's way out.
#include "backends/sdl/sdl_main.h"

#include <fstream>
#include <iostream>
#include <string>

#include "backends/sdl/sdl_backend.h"
#include "entry/tool_error.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/program_exit.h"

namespace grani {

int RunInWindow(const WindowRun& run, void (*program)(Dos&)) {
  // Declared before the backend, so it is destroyed after it: the recorder needs this stream for
  // as long as the backend lives.
  std::ofstream record;
  if (!run.recordFile.empty()) {
    // An existing file is emptied here, even if the window then fails to open.
    record.open(run.recordFile, std::ios::binary | std::ios::trunc);
    if (!record) return ReportError(std::cerr, run.title, "cannot write the record file " + run.recordFile.string(), 1);
  }
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Open(run.title.c_str(), error);
  if (!backend) {
    return ReportError(std::cerr, run.title, "no display to open a window on (" + error + ")", 1);
  }
  if (!run.file.empty()) backend->SetFileName(run.file);
  // Comes before the machine is built, so the clock and the start time are already playback's
  // whenever Dos asks for them.
  if (record.is_open()) backend->StartRecording(record, run.title);
  DosOptions options;
  options.currentDir = ".";
  // The command line comes as UTF-8; the programs see CP866.
  for (const std::string& arg : run.args) options.args.push_back(cp866::FromUtf8(arg));
  Dos dos(*backend, std::move(options));
  dos.disk.SetDataFolders(run.dataFiles, run.dataFolders);
  try {
    // A ProgramExit thrown at any depth unwinds to here; other exceptions pass through.
    program(dos);
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

int RunInWindow(const char* title, int argc, char** argv, void (*program)(Dos&)) {
  WindowRun run;
  run.title = title;
  // Skips argv[0]: argc 3 gives two parameters, argc 1 none.
  for (int i = 1; i < argc; ++i) run.args.push_back(argv[i]);
  return RunInWindow(run, program);
}

}  // namespace grani
