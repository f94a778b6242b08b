// The modeler's entry point: builds the program object on the run's Dos and
// runs it until it ends (by ProgramExit).
#pragma once

namespace grani {

class Dos;

void RunModeler(Dos& dos);

}  // namespace grani
