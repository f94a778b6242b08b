// The body of a program's main in the web build. A program's web_main is
//   int main(int argc, char** argv) { return grani::RunInBrowser(argc, argv, grani::RunViewer); }
// The page decides how it runs: on the canvas with the browser's input and
// the folder kept in the browser's storage, or (the page's test mode) headless
// against a playback script on the virtual clock, each shot handed to the page.
#pragma once

namespace grani {

class Dos;

// Runs `program` with argv[1..] (UTF-8) as its parameters and tells the page
// how it ended. Returns the code of its ProgramExit (0 when it returns).
int RunInBrowser(int argc, char** argv, void (*program)(Dos&));

}  // namespace grani
