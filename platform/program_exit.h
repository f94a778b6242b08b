// Ending a run: the platform's exit throws ProgramExit, which `main` and
// `playback` catch, so a program can end from deep inside a modal loop.
#pragma once

namespace grani {

struct ProgramExit {
  int code;
};

}  // namespace grani
