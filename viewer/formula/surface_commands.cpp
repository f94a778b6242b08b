// The generator commands of the panel's "func" and "rotbody" buttons.
#include "viewer/formula/surface_commands.h"

#include "viewer/formula/function_surface.h"
#include "viewer/formula/rot_body.h"

namespace grani {

void FuncCommand(Viewer& viewer) { FuncSurface(viewer); }
void RotBodyCommand(Viewer& viewer) { RotBody(viewer); }

}  // namespace grani
