// The Edit menu's one working command: a single-step undo of the last vertex
// or face added. Its other entries have no function.
#include "modeler/modeler.h"

namespace grani {

void Modeler::undoLastEdit() {
  switch (lastEdit) {
    case kVertexAdded:
      --store.vertexCount;
      break;
    case kFaceAdded:
      --store.faceCount;
      store.ResetDrawOrder();
      break;
    default:
      return;  // nothing to take back; a second undo lands here
  }
  lastEdit = kNothingToUndo;
  reloadRequested = 1;
}

}  // namespace grani
