// What the editor's pieces share besides the store, the views, the buttons
// and the status line: the rebuild request and the rotating view's dirty flag
// that the main loop acts on, redrawViews, which turns the dirty flags into
// drawing, and the single-step undo memory. Commands never redraw the screen
// themselves: they set reloadRequested, or mark views dirty and call
// redrawViews.
#pragma once

#include <cstdint>
#include <string>

namespace grani {

class MouseState;
class ProjectionViews;
class RotatingView;

class EditorScreen {
 public:
  // What undo may take back.
  enum LastEdit : uint8_t { kVertexAdded = 0, kFaceAdded = 1, kNothingToUndo = 2 };

  EditorScreen(MouseState& mouse, ProjectionViews& views, RotatingView& rotation)
      : mouse_(mouse), views_(views), rotation_(rotation) {}
  EditorScreen(const EditorScreen&) = delete;
  EditorScreen& operator=(const EditorScreen&) = delete;

  // Dirty projection views' backgrounds, the rotating view if
  // rotatedViewDirty, then the dirty views' models; the cursor hidden
  // throughout.
  void redrawViews();
  // All three projection views and the rotating view marked dirty.
  void markAllDirty();

  int16_t reloadRequested = 0;  // 1: the next loop turn rebuilds the screen
  uint8_t rotatedViewDirty = 1;
  uint8_t lastEdit = kNothingToUndo;
  // The status message the next rebuild shows in place of the empty one
  // (CP866), held there as a report; empty but for a command whose result
  // the user must read over the rebuild it asks for.
  std::string rebuildMessage;

 private:
  MouseState& mouse_;
  ProjectionViews& views_;
  RotatingView& rotation_;
};

}  // namespace grani
