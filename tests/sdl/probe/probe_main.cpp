// The window probe in a real window.
#include "backends/sdl/sdl_main.h"
#include "tests/sdl/probe/window_probe.h"

int main(int argc, char** argv) { return grani::RunInWindow("window_probe", argc, argv, grani::RunWindowProbe); }
