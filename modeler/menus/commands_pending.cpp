// The commands behind the menu items, in the shape the menus call them. Only
// Exit works so far; the file, edit, object, help and view commands are still
// to come and do nothing yet. This file gives way to the real commands.
#include "modeler/modeler.h"

namespace grani {

void Modeler::newModel() {}
void Modeler::openModel() {}
void Modeler::saveModel() {}
void Modeler::saveModelAs() {}
// The shutdown itself runs at the end of the menu poll, after the pull-down
// has closed.
void Modeler::exitProgram() { menus.exitRequested = true; }

void Modeler::undoLastEdit() {}
void Modeler::requestMove() {}
void Modeler::requestAdd() {}
// Nothing asks for a placement yet; a request is simply dropped.
void Modeler::runPlacement() { menus.objectModeRequested = false; }

void Modeler::openHelpWindow() {}
void Modeler::showAbout() {}
void Modeler::enterViewMode() {}

}  // namespace grani
