// Vertex adding: a first click in one projection view fixes two coordinates
// and draws guide lines in the other views along the missing axis; a second
// click (or the held button dragged) inside another view fixes the third.
#pragma once

namespace grani {

class EditorScreen;
class Graph;
class ModelStore;
class ProjectionViews;
class MouseState;
class StatusLine;

class VertexAdding {
 public:
  VertexAdding(Graph& graph, MouseState& mouse, ModelStore& store, ProjectionViews& views, StatusLine& status,
               EditorScreen& screen)
      : graph_(graph), mouse_(mouse), store_(store), views_(views), status_(status), screen_(screen) {}

  // One attempt, run by every main loop turn: does something only while the
  // left button alone is down inside a projection view, and is modal from
  // there until the vertex is placed.
  void addVertexByClicks();

 private:
  Graph& graph_;
  MouseState& mouse_;
  ModelStore& store_;
  ProjectionViews& views_;
  StatusLine& status_;
  EditorScreen& screen_;
};

}  // namespace grani
