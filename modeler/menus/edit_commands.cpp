// The single-step undo.
#include "modeler/menus/edit_commands.h"

#include "modeler/core/editor_screen.h"
#include "modeler/core/model_store.h"

namespace grani {

void EditCommands::undoLastEdit() {
  switch (screen_.lastEdit) {
    case EditorScreen::kVertexAdded:
      --store_.vertexCount;
      break;
    case EditorScreen::kFaceAdded:
      --store_.faceCount;
      store_.resetDrawOrder();
      break;
    default:
      return;  // nothing to take back; a second undo lands here
  }
  screen_.lastEdit = EditorScreen::kNothingToUndo;
  screen_.reloadRequested = 1;
}

}  // namespace grani
