// The three orthographic projection views of the editor: the view table, the
// conversions between model coordinates and view pixels, the pointer test,
// and the drawing of a view (background, frame, grid, axis letters, then the
// faces as open outlines and the vertices as dots).
#pragma once

#include <cstdint>

#include "modeler/core/model_store.h"
#include "modeler/core/segment_set.h"
#include "platform/graph.h"
#include "toolkit/table.h"

namespace grani {

class MouseState;

enum Axis : uint8_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

struct ProjectionView {
  int16_t left = 0;
  int16_t top = 0;
  int16_t centreX = 0;  // left + 100: screen x of the model's zero
  int16_t centreY = 0;  // top + 100
  int16_t scale = 0;    // pixels per 80 model units, also the grid spacing
  uint8_t hAxis = kAxisX;
  uint8_t vAxis = kAxisZ;
  int16_t hSign = 1;  // +1: grows to the right
  int16_t vSign = 1;  // +1: grows downwards
  uint8_t dirty = 0;
};

class ProjectionViews {
 public:
  static constexpr int kViews = 3;
  static constexpr int16_t kSide = 200;
  static constexpr int16_t kStartScale = 30;

  ProjectionViews(Graph& graph, const MouseState& mouse, const ModelStore& store)
      : graph_(graph), mouse_(mouse), store_(store) {}

  void setView(int i, int16_t left, int16_t top, int16_t scale, uint8_t hAxis, uint8_t vAxis, int16_t hSign,
               int16_t vSign);
  // Views 1 (x, z), 2 (x, y) and 3 (y, z) at scale 30, all dirty.
  void initViews();

  // Pixel offset from the view's top-left corner of model coordinate c.
  static int16_t toViewPixel(int32_t c, int16_t sign, int16_t scale);
  // Model coordinate of a pointer offset from the view's centre.
  static int16_t toModel(int32_t delta, int16_t sign, int16_t scale);

  // Strictly inside (edge rows and columns do not count), at the pointer of
  // the last mouse read.
  bool pointerInView(int i) const;
  bool pointerInAnyView() const;

  void drawViewBackground(int i);
  void drawViewModel(int i);
  // The axis lines and the grid of a view in dark grey, as its background has
  // them; the placement preview draws them without the frame and letters.
  static void drawAxesAndGrid(Graph& g, const ProjectionView& v);

  // Grid steps each way from the centre: trunc(200 / scale / 2).
  static int gridSteps(int16_t scale);
  // The coordinate a view shows of a vertex: the low 16 bits of x, y or z.
  static int16_t coordinate(const Vertex& v, uint8_t axis);
  static char axisLetter(uint8_t axis) { return char('x' + axis); }

  Table1<ProjectionView, kViews> views;

 private:
  Graph& graph_;
  const MouseState& mouse_;
  const ModelStore& store_;
  // Scratch of drawViewModel: each vertex record's pixel in the view drawn.
  Table1<Point, kMaxVertices> pixels_;
  SegmentSet segments_;
};

}  // namespace grani
