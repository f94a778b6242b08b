// The modeler's entry point.
#include "modeler/modeler_program.h"

#include <memory>

#include "modeler/modeler.h"

namespace grani {

void RunModeler(Dos& dos) {
  // The program object holds the model tables: keep it off the stack.
  const auto modeler = std::make_unique<Modeler>(dos);
  RunProgram(*modeler);
}

void RunProgram(Modeler& modeler) { modeler.run(); }

}  // namespace grani
