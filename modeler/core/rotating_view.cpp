// The rotating view: keys, fixed-point rotation, perspective, face keys, the
// Shell sort that carries the painting order over from the last redraw, and
// the fill with culling.
#include "modeler/core/rotating_view.h"

#include "modeler/core/trig_tables.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "toolkit/helpers.h"

namespace grani {

namespace {

// 32-bit signed arithmetic as the old machine did it: products and sums wrap.
constexpr int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
constexpr int32_t mul(int32_t a, int32_t b) { return wrap(int64_t(a) * b); }

}  // namespace

void RotatingView::setEditorState() {
  angleY = kStartAngleY;
  angleZ = kStartAngleZ;
  angleX = kStartAngleX;
  pictureCentreX = 100;
  pictureCentreY = 100;
  viewDistance = kStartDistance;
  focalDistance = kStartDistance;
}

int16_t RotatingView::sinDeg(int32_t angle) const { return lookUpDegrees(store_.sinTable, angle); }
int16_t RotatingView::cosDeg(int32_t angle) const { return lookUpDegrees(store_.cosTable, angle); }

void RotatingView::applyKey(uint8_t key) {
  switch (key) {
    case '6': angleY = (angleY + kAngleStep) % 360; break;
    case '4': angleY = (angleY - kAngleStep) % 360; break;
    case '1': angleZ = (angleZ + kAngleStep) % 360; break;
    case '9': angleZ = (angleZ - kAngleStep) % 360; break;
    case '2': angleX = (angleX + kAngleStep) % 360; break;
    case '8': angleX = (angleX - kAngleStep) % 360; break;
    case 'G': angleY = angleZ = angleX = 0; break;
    default: break;
  }
}

void RotatingView::drawRotatingView(uint8_t& rotatedViewDirty) {
  if (!rotatedViewDirty) return;
  rotatedViewDirty = 0;
  pictureCentreX = 100;
  pictureCentreY = 100;

  Graph& g = graph_;
  bevelFrame(g, Rect{289, 247, 491, 449}, false);
  g.SetFillStyle(SolidFill, 7);
  g.Bar(290, 248, 490, 448);

  // Keys typed since the last redraw: the first one turns the model.
  if (keyboard_.KeyPressed()) {
    uint8_t key = keyboard_.ReadKey();
    if (key == 0) key = keyboard_.ReadKey();
    applyKey(key);
    while (keyboard_.KeyPressed()) keyboard_.ReadKey();
  }

  g.SetViewPort(290, 248, 490, 448, true);
  renderRotated();
  g.SetViewPort(0, 0, g.GetMaxX(), g.GetMaxY(), true);
}

RotationMatrix RotatingView::matrix() const {
  const int32_t sA = sinDeg(angleY), cA = cosDeg(angleY);
  const int32_t sB = sinDeg(angleZ), cB = cosDeg(angleZ);
  const int32_t sC = sinDeg(angleX), cC = cosDeg(angleX);
  RotationMatrix m;
  m[0][0] = shr(mul(cA, cB), 7);
  m[0][1] = wrap(int64_t(shr(mul(mul(cA, sB), cC), 14)) + shr(mul(sA, sC), 7));
  m[0][2] = wrap(int64_t(shr(mul(mul(cA, sB), sC), 14)) - shr(mul(sA, cC), 7));
  m[1][0] = -sB;
  m[1][1] = shr(mul(cB, cC), 7);
  m[1][2] = shr(mul(cB, sC), 7);
  m[2][0] = shr(mul(cB, sA), 7);
  m[2][1] = wrap(int64_t(shr(mul(mul(sA, sB), cC), 14)) - shr(mul(cA, sC), 7));
  m[2][2] = wrap(int64_t(shr(mul(cA, cC), 7)) + shr(mul(mul(sA, sB), sC), 14));
  return m;
}

void RotatingView::renderRotated() {
  transformVertices();
  computeFaceKeys();
  sortFaces();
  fillFaces();
}

void RotatingView::transformVertices() {
  const RotationMatrix m = matrix();
  const auto row = [](const std::array<int32_t, 3>& r, const Vertex& v) {
    return shr(wrap(int64_t(mul(r[0], v.x)) + mul(r[1], v.y) + mul(r[2], v.z)), 7);
  };
  // The eye at depth D, the picture plane at viewDistance (factor 1 there);
  // points at or behind the eye collapse onto the centre.
  const int32_t d = int32_t(viewDistance) + focalDistance;
  for (int n = 1; n <= store_.vertexCount; ++n) {
    Vertex& v = store_.vertices[n];
    v.rotX = row(m[0], v);
    v.rotY = row(m[1], v);
    v.rotZ = row(m[2], v);
    const double f = d > v.rotY ? double(focalDistance) / (double(d) - double(v.rotY)) : 0.0;
    v.screenX = int16_t(pictureCentreX - RoundAway(double(v.rotX) * f));
    v.screenY = int16_t(pictureCentreY - RoundAway(double(v.rotZ) * f));
  }
}

void RotatingView::computeFaceKeys() {
  for (int f = 1; f <= store_.faceCount; ++f) {
    const Face& face = store_.faces[f];
    // Slots 2 and 3 of a face with fewer slots name no meaningful vertex.
    if (!ModelStore::faceReadable(face, 3)) continue;
    const Vertex& p1 = store_.vertices[face.index[1]];
    const Vertex& p2 = store_.vertices[face.index[2]];
    const Vertex& p3 = store_.vertices[face.index[3]];
    store_.depthKeys[f] = wrap(int64_t(p1.rotY) + p2.rotY);
    const int32_t ax = int16_t(p2.screenX - p1.screenX), ay = int16_t(p2.screenY - p1.screenY);
    const int32_t bx = int16_t(p2.screenX - p3.screenX), by = int16_t(p2.screenY - p3.screenY);
    store_.orientation[f] = ax * by <= ay * bx ? 1 : 0;
  }
}

void RotatingView::sortFaces() {
  // Shell sort by depth key, farthest first, in place from the order the last
  // sort left: a model turned a little needs few swaps.
  const int n = store_.faceCount;
  for (int gap = n / 2; gap > 0; gap = gap > 1 ? gap / 2 : 0) {
    bool swapped = true;
    while (swapped) {
      swapped = false;
      for (int i = 1; i <= n - gap; ++i) {
        int16_t& a = store_.drawOrder[i];
        int16_t& b = store_.drawOrder[i + gap];
        if (store_.depthKeys[a] > store_.depthKeys[b]) {
          std::swap(a, b);
          swapped = true;
        }
      }
    }
  }
}

void RotatingView::fillFaces() {
  Graph& g = graph_;
  std::array<Point, 6> points;
  for (int i = 1; i <= store_.faceCount; ++i) {
    const int f = store_.drawOrder[i];
    const Face& face = store_.faces[f];
    if (!ModelStore::faceReadable(face, 3)) continue;
    const int8_t mark = store_.cullMarks[f];
    if (store_.orientation[f] == uint8_t(mark) && mark != -1) continue;
    for (int k = 1; k <= face.count; ++k) {
      const Vertex& p = store_.vertices[face.index[k]];
      points[size_t(k - 1)] = Point{p.screenX, p.screenY};
    }
    g.SetColor(15);
    g.SetFillStyle(SolidFill, face.colour);
    g.FillPoly(face.count, points.data());
  }
}

}  // namespace grani
