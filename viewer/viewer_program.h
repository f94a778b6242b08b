// The viewer's entry point: builds the program object on the run's Dos and
// runs it to its end (exit 0 after Esc, 1 when its tables do not fit).
#pragma once

namespace grani {

class Dos;

void RunViewer(Dos& dos);

}  // namespace grani
