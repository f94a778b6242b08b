// The viewer in a real window.
#include "backends/sdl/sdl_main.h"
#include "viewer/viewer_program.h"

int main(int argc, char** argv) { return grani::RunInWindow("viewer", argc, argv, grani::RunViewer); }
