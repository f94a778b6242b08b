// The viewer's two generator commands: "func" (a typed formula in x turned
// about the x axis) and "rotbody" (a clicked profile turned about the
// vertical axis). Each replaces the model, resets the angles and redraws.
#pragma once

namespace grani {

class Viewer;

void FuncCommand(Viewer& viewer);
void RotBodyCommand(Viewer& viewer);

}  // namespace grani
