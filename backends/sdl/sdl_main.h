// The body of a program's main: open the window, build the machine, run the
// program. A program's main.cpp is
//   int main(int argc, char** argv) { return grani::RunInWindow("viewer", argc, argv, grani::RunViewer); }
#pragma once

namespace grani {

class Dos;

// Runs `program` in a window titled `title` with argv[1..] as its parameters
// and "." as its current directory. Returns the code of its ProgramExit, 0
// when it returns; with no display, says so in one line on stderr and
// returns 1.
int RunInWindow(const char* title, int argc, char** argv, void (*program)(Dos&));

}  // namespace grani
