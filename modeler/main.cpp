// The modeler in a real window.
#include "backends/sdl/sdl_main.h"
#include "modeler/modeler_program.h"

int main(int argc, char** argv) { return grani::RunInWindow("modeler", argc, argv, grani::RunModeler); }
