// Render: every vertex transformed, the faces given depth keys and sorted far
// to near from the previous frame's order, then drawn filled with a white
// outline, or as grey outlines in wire mode.
#include <algorithm>
#include <array>

#include "platform/dos.h"
#include "viewer/viewer.h"

namespace grani {

namespace {

// The depth key is taken from the face's first and third index, opposite
// corners of the generated quadrilaterals. A face of fewer than three indices
// uses its last one in place of the third, and a face without indices lies
// at depth 0, so nothing is read beyond the face's own vertices.
double DepthKey(const Face& face, const Table1<ViewPoint, Viewer::kMaxVertices>& vertices) {
  if (face.count <= 0) return 0.0;
  const int third = std::min<int>(3, face.count);
  return (int(vertices[face.index[1]].ry) + int(vertices[face.index[third]].ry)) / 2.0;
}

// Shell sort with exchange passes repeated per gap until one makes no
// exchange; equal keys are never swapped, so a nearly sorted order (the last
// frame's, after a small turn) costs few exchanges.
void SortByDepth(Table1<int16_t, Viewer::kMaxFaces>& order, const Table1<double, Viewer::kMaxFaces>& depth,
                 int count) {
  for (int gap = count / 2; gap > 0; gap /= 2) {
    bool exchanged;
    do {
      exchanged = false;
      for (int j = 1; j <= count - gap; ++j) {
        if (depth[order[j + gap]] < depth[order[j]]) {
          std::swap(order[j], order[j + gap]);
          exchanged = true;
        }
      }
    } while (exchanged);
  }
}

}  // namespace

void Viewer::Render() {
  for (int i = 1; i <= VertexCount; ++i) Vertices[i].Transform(View, Trig);

  for (int f = 1; f <= FaceCount; ++f) FaceDepth[f] = DepthKey(Faces[f], Vertices);
  SortByDepth(DrawOrder, FaceDepth, FaceCount);

  Graph& g = dos.graph;
  std::array<Point, kMaxIndices> points;
  for (int i = 1; i <= FaceCount; ++i) {
    const Face& face = Faces[DrawOrder[i]];
    const int n = std::clamp<int>(face.count, 0, kMaxIndices);
    for (int j = 1; j <= n; ++j) {
      const ViewPoint& v = Vertices[face.index[j]];
      points[size_t(j - 1)] = Point{v.sx, v.sy};
    }
    if (!WireMode) {
      g.SetFillStyle(SolidFill, face.colour);
      g.FillPoly(n, points.data());
      g.SetColor(15);
    } else {
      g.SetColor(7);
    }
    g.DrawPoly(n, points.data());
  }
}

}  // namespace grani
