// helpview's entry point: builds the program object on the run's machine and
// runs it until Esc, "X" or a file error ends it.
#pragma once

namespace grani {

class Dos;

void RunHelpView(Dos& dos);

}  // namespace grani
