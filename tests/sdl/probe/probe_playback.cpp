// playback for the window probe: the same tool and command line as playback,
// with the probe as its one program.
#include <iostream>

#include "playback/playback_main.h"
#include "platform/dos.h"
#include "tests/sdl/probe/window_probe.h"

int main(int argc, char** argv) {
  const grani::ProgramTable programs{{"window_probe", [](grani::Dos& dos) { grani::RunWindowProbe(dos); }}};
  return grani::PlaybackMain(argc, argv, programs, std::cout, std::cerr);
}
