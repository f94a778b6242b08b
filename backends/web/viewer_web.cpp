// viewer on a web page.
#include "viewer/viewer_program.h"
#include "backends/web/web_main.h"

int main(int argc, char** argv) { return grani::RunInBrowser(argc, argv, grani::RunViewer); }
