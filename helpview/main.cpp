// helpview in a real window.
#include "backends/sdl/sdl_main.h"
#include "helpview/helpview_program.h"

int main(int argc, char** argv) { return grani::RunInWindow("helpview", argc, argv, grani::RunHelpView); }
