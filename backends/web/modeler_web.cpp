// modeler on a web page.
#include "modeler/modeler_program.h"
#include "backends/web/web_main.h"

int main(int argc, char** argv) { return grani::RunInBrowser(argc, argv, grani::RunModeler); }
