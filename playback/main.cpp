// playback: runs one of the programs headless from a script; see
// playback_main.h for the command line and what it prints.
#include <iostream>

#include "playback/playback_main.h"
#include "playback/programs.h"

int main(int argc, char** argv) {
  return grani::PlaybackMain(argc, argv, grani::GraniPrograms(), std::cout, std::cerr);
}
