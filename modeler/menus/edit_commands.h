// The Edit menu's one working command: a single-step undo of the last vertex
// or face added. Its other entries have no function.
#pragma once

namespace grani {

class EditorScreen;
class ModelStore;

class EditCommands {
 public:
  EditCommands(ModelStore& store, EditorScreen& screen) : store_(store), screen_(screen) {}

  // Takes back the vertex or face lastEdit names and asks for the rebuild;
  // with nothing to take back (a second undo among others) does nothing.
  void undoLastEdit();

 private:
  ModelStore& store_;
  EditorScreen& screen_;
};

}  // namespace grani
