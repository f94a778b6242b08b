// The generator commands; they do nothing until the generators are built.
#include "viewer/formula/surface_commands.h"

namespace grani {

void FuncCommand(Viewer&) {}
void RotBodyCommand(Viewer&) {}

}  // namespace grani
