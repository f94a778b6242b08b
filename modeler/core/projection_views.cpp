// Drawing and picking in the projection views.
#include "modeler/core/projection_views.h"

#include <cmath>

#include "platform/graph.h"
#include "toolkit/helpers.h"
#include "toolkit/mouse_state.h"

namespace grani {

void ProjectionViews::setView(int i, int16_t left, int16_t top, int16_t scale, uint8_t hAxis, uint8_t vAxis,
                              int16_t hSign, int16_t vSign) {
  ProjectionView& v = views[i];
  v.left = left;
  v.top = top;
  v.centreX = int16_t(left + 100);
  v.centreY = int16_t(top + 100);
  v.scale = scale;
  v.hAxis = hAxis;
  v.vAxis = vAxis;
  v.hSign = hSign;
  v.vSign = vSign;
  v.dirty = 1;
}

void ProjectionViews::initViews() {
  setView(1, 50, 25, kStartScale, kAxisX, kAxisZ, -1, -1);
  setView(2, 50, 248, kStartScale, kAxisX, kAxisY, -1, 1);
  setView(3, 290, 25, kStartScale, kAxisY, kAxisZ, 1, -1);
}

int16_t ProjectionViews::toViewPixel(int32_t c, int16_t sign, int16_t scale) {
  // round(p / 80) with halves away from zero, p formed exactly: in integers
  // this is exactly what the real division and rounding give. The result is
  // kept in 16 bits as the views hold it.
  const int64_t p = int64_t(c) * sign * scale;
  const int64_t q = (p < 0 ? -p + 40 : p + 40) / 80;
  return int16_t((p < 0 ? -q : q) + 100);
}

int16_t ProjectionViews::toModel(int32_t delta, int16_t sign, int16_t scale) {
  return int16_t(RoundAway(double(delta * sign) / double(scale) * 80.0));
}

bool ProjectionViews::pointerInView(int i) const {
  const ProjectionView& v = views[i];
  const int x = mouse_.MouseX(), y = mouse_.MouseY();
  return v.left < x && x < v.left + kSide && v.top < y && y < v.top + kSide;
}

bool ProjectionViews::pointerInAnyView() const {
  for (int i = 1; i <= kViews; ++i)
    if (pointerInView(i)) return true;
  return false;
}

int ProjectionViews::gridSteps(int16_t scale) { return int(std::trunc(200.0 / double(scale) / 2.0)); }

int16_t ProjectionViews::coordinate(const Vertex& v, uint8_t axis) {
  const int32_t c = axis == kAxisX ? v.x : axis == kAxisY ? v.y : v.z;
  return int16_t(c);
}

void ProjectionViews::drawViewBackground(int i) {
  const ProjectionView& v = views[i];
  Graph& g = graph_;
  g.SetFillStyle(SolidFill, 7);
  g.Bar(v.left, v.top, v.left + kSide, v.top + kSide);
  bevelFrame(g, Rect{int16_t(v.left - 1), int16_t(v.top - 1), int16_t(v.left + kSide + 1), int16_t(v.top + kSide + 1)},
             false);

  drawAxesAndGrid(g, v);

  // Each letter at the end of its axis where the coordinate grows.
  const char h[2] = {axisLetter(v.hAxis), 0};
  const char w[2] = {axisLetter(v.vAxis), 0};
  g.OutTextXY(v.centreX + v.hSign * 100, v.centreY, std::string_view(h, 1));
  g.OutTextXY(v.centreX, v.centreY + v.vSign * 100, std::string_view(w, 1));
}

void ProjectionViews::drawAxesAndGrid(Graph& g, const ProjectionView& v) {
  g.SetColor(8);
  g.SetLineStyle(SolidLn, 0, NormWidth);
  g.Line(v.left + 101, v.top, v.left + 101, v.top + kSide);
  g.Line(v.left, v.top + 101, v.left + kSide, v.top + 101);

  // Grid lines 80 model units apart; those of j = 0 sit one pixel left of and
  // above the axis lines, so the axes show two pixels wide.
  const int n = gridSteps(v.scale);
  for (int j = 0; j <= n; ++j) {
    const int d = j * v.scale;
    g.Line(v.centreX - d, v.top, v.centreX - d, v.top + kSide);
    g.Line(v.centreX + d, v.top, v.centreX + d, v.top + kSide);
    g.Line(v.left, v.centreY - d, v.left + kSide, v.centreY - d);
    g.Line(v.left, v.centreY + d, v.left + kSide, v.centreY + d);
  }
}

void ProjectionViews::drawViewModel(int i) {
  ProjectionView& v = views[i];
  Graph& g = graph_;
  v.dirty = 0;
  g.SetViewPort(v.left, v.top, v.left + kSide, v.top + kSide, true);

  // Every vertex record converted once: faces may also name records above
  // vertexCount, which draw as they were left.
  for (int n = 1; n <= kMaxVertices; ++n) {
    const Vertex& p = store_.vertices[n];
    pixels_[n] = Point{toViewPixel(coordinate(p, v.hAxis), v.hSign, v.scale),
                       toViewPixel(coordinate(p, v.vAxis), v.vSign, v.scale)};
  }

  // Faces as open polylines: a closed face repeats its first vertex. All are
  // blue, so an edge two faces share is drawn only once.
  segments_.clear();
  for (int f = 1; f <= store_.faceCount; ++f) {
    const Face& face = store_.faces[f];
    // Blue is taken for every face, drawn or not (one of no slots, or naming
    // no vertex record): later drawing in the current colour relies on it.
    g.SetColor(1);
    if (!ModelStore::faceReadable(face, 1)) continue;
    if (face.count == 1) {
      g.DrawPoly(1, &pixels_[face.index[1]]);
      continue;
    }
    for (int k = 1; k < face.count; ++k) {
      const int16_t a = face.index[k], b = face.index[k + 1];
      if (segments_.insert(a, b)) g.Line(pixels_[a].x, pixels_[a].y, pixels_[b].x, pixels_[b].y);
    }
  }
  for (int n = 1; n <= store_.vertexCount; ++n) g.PutPixel(pixels_[n].x, pixels_[n].y, 15);
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
}

}  // namespace grani
