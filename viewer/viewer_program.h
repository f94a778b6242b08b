// The viewer's entry points: RunViewer builds the program object on the
// run's Dos and runs it to its end (exit 0 after Esc, 1 when its tables do
// not fit); RunProgram runs an object a test has built and looks at after.
#pragma once

namespace grani {

class Dos;
class Viewer;

void RunViewer(Dos& dos);
void RunProgram(Viewer& viewer);

}  // namespace grani
