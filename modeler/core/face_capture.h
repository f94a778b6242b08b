// Face capture: the user picks three to five vertices in the projection views
// between two right clicks; the editor chooses the coordinate plane in which
// the picks are best told apart, walks around them by direction angles in
// whole degrees (gift wrapping) and appends the closed outline as a new face.
#pragma once

#include <cstdint>

#include "modeler/core/model_store.h"
#include "toolkit/model_file.h"
#include "toolkit/table.h"

namespace grani {

class EditorScreen;
class Graph;
class ProjectionViews;
class MouseState;
class StatusLine;

// The direction of the vector (a, b) in whole degrees, 0..360; 361 when the
// vector is zero and has no direction.
int16_t directionAngle(int16_t a, int16_t b);

// A pick's two coordinates in the chosen plane.
struct PlanePoint {
  int32_t u = 0;
  int32_t v = 0;
  friend bool operator==(const PlanePoint&, const PlanePoint&) = default;
};

class FaceCapture {
 public:
  static constexpr int16_t kMaxPicks = 5;
  // How near a click must be to a vertex, in model units on both view axes.
  static constexpr int32_t kPickReach = 5;
  // Two picks closer than this on both axes of a plane cannot be told apart in it.
  static constexpr int32_t kCoincideBelow = 5;

  FaceCapture(Graph& graph, MouseState& mouse, ModelStore& store, const ProjectionViews& views, StatusLine& status,
              EditorScreen& screen)
      : graph_(graph), mouse_(mouse), store_(store), views_(views), status_(status), screen_(screen) {}

  // The whole capture, from "ready to take ..." to the final redraw.
  void captureFace();

  // True when two picks lie closer than 5 units on both axes U and V.
  bool picksCoincide(uint8_t u, uint8_t v) const;
  // The first plane of (x, y), (x, z), (y, z) in which no two picks coincide;
  // false when there is none.
  bool choosePlane(uint8_t& u, uint8_t& v) const;
  // Appends the face the walk finds around the plane points of the picks:
  // colour 7, always drawn. The caller has made sure the table has room.
  void buildFace();

  // State of the capture under way (or the last one).
  int16_t pickCount = 0;
  Table1<int16_t, kMaxPicks> pickedIndex;
  Table1<Vertex, kMaxPicks> pickedVertex;
  Table1<PlanePoint, kMaxPicks> planePoint;
  Table1<PlanePoint, kMaxPicks + 1> chain;  // five points and the closing repeat

 private:
  // The first vertex near (a, b) in view i that no earlier pick has at the
  // very same position; 0 when there is none.
  int16_t findPick(int view, int16_t a, int16_t b) const;

  Graph& graph_;
  MouseState& mouse_;
  ModelStore& store_;
  const ProjectionViews& views_;
  StatusLine& status_;
  EditorScreen& screen_;
};

}  // namespace grani
