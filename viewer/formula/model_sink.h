// Where the surface generators put a new model: the viewer's tables, written
// from slot 1, and what the viewer does with a new picture (draw it again,
// and first turn the view back to its start). The generators see nothing
// else of the viewer.
#pragma once

#include <cstdint>
#include <functional>

#include "toolkit/model_file.h"
#include "toolkit/table.h"
#include "viewer/view/view_point.h"

namespace grani {

inline constexpr int kViewerMaxVertices = 800;
inline constexpr int kViewerMaxFaces = 800;

struct ModelSink {
  int16_t& VertexCount;
  int16_t& FaceCount;
  Table1<ViewPoint, kViewerMaxVertices>& Vertices;
  Table1<Face, kViewerMaxFaces>& Faces;
  Table1<int8_t, kViewerMaxFaces>& CullMarks;
  Table1<int16_t, kViewerMaxFaces>& DrawOrder;
  // The whole picture drawn on the hidden page and shown.
  std::function<void()> Redraw;
  // The three view angles back to 0, then Redraw: a new model is shown as
  // built.
  std::function<void()> ShowFromTheStart;
};

}  // namespace grani
