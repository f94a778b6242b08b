// The modeler's entry points: RunModeler builds the program object on the
// run's Dos and runs it until it ends (by ProgramExit); RunProgram runs an
// object a test has built and looks at after. (The program's own main is
// `run`, as the modeler spells its names.)
#pragma once

namespace grani {

class Dos;
class Modeler;

void RunModeler(Dos& dos);
void RunProgram(Modeler& modeler);

}  // namespace grani
