// Face capture: the picking loop, the plane choice and the gift-wrapping walk
// that orders the picks into a closed outline.
#include "modeler/core/face_capture.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "modeler/core/editor_screen.h"
#include "modeler/core/projection_views.h"
#include "modeler/menus/status_line.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "toolkit/helpers.h"
#include "toolkit/mouse_state.h"

namespace grani {

int16_t directionAngle(int16_t a, int16_t b) {
  if (a == 0 && b == 0) return 361;
  if (a == 0) return b > 0 ? 90 : 270;
  const int32_t r = RoundAway(std::atan(double(b) / double(a)) * 180.0 / std::numbers::pi);
  if (a < 0) return int16_t(r + 180);
  if (b < 0) return int16_t(r + 360);
  return int16_t(r);
}

bool FaceCapture::picksCoincide(uint8_t u, uint8_t v) const {
  for (int16_t i = 1; i <= pickCount; ++i)
    for (int16_t j = int16_t(i + 1); j <= pickCount; ++j) {
      const int du = ProjectionViews::coordinate(pickedVertex[i], u) - ProjectionViews::coordinate(pickedVertex[j], u);
      const int dv = ProjectionViews::coordinate(pickedVertex[i], v) - ProjectionViews::coordinate(pickedVertex[j], v);
      if (std::abs(du) < kCoincideBelow && std::abs(dv) < kCoincideBelow) return true;
    }
  return false;
}

bool FaceCapture::choosePlane(uint8_t& u, uint8_t& v) const {
  static constexpr uint8_t kPlanes[3][2] = {{kAxisX, kAxisY}, {kAxisX, kAxisZ}, {kAxisY, kAxisZ}};
  for (const auto& plane : kPlanes)
    if (!picksCoincide(plane[0], plane[1])) {
      u = plane[0];
      v = plane[1];
      return true;
    }
  return false;
}

int16_t FaceCapture::findPick(int view, int16_t a, int16_t b) const {
  const ModelStore& store = store_;
  const ProjectionView& w = views_.views[view];
  for (int16_t k = 1; k <= store.vertexCount; ++k) {
    const Vertex& candidate = store.vertices[k];
    const int h = ProjectionViews::coordinate(candidate, w.hAxis);
    const int vv = ProjectionViews::coordinate(candidate, w.vAxis);
    if (h < a - kPickReach || h > a + kPickReach || vv < b - kPickReach || vv > b + kPickReach) continue;
    // Two vertices at the very same place count as one; a vertex hidden behind
    // another in this view is found by a second click on the same spot.
    bool taken = false;
    for (int16_t p = 1; p <= pickCount && !taken; ++p)
      taken = pickedVertex[p].x == candidate.x && pickedVertex[p].y == candidate.y && pickedVertex[p].z == candidate.z;
    if (!taken) return k;
  }
  return 0;
}

void FaceCapture::buildFace() {
  ModelStore& store = store_;
  ++store.faceCount;
  Face& face = store.faces[store.faceCount];

  // Start at the highest pick (greatest v; the first of equals).
  int16_t start = 1;
  for (int16_t k = 2; k <= pickCount; ++k)
    if (planePoint[k].v > planePoint[start].v) start = k;
  chain[1] = planePoint[start];
  face.index[1] = pickedIndex[start];

  // Each step takes the pick seen from the last point in the smallest
  // direction not below the previous one: once the walk has turned past
  // 180 degrees, directions below the previous count a full turn more.
  int16_t j = 1;
  int16_t previous = 0;
  do {
    ++j;
    int16_t best = 720;
    for (int16_t k = 1; k <= pickCount; ++k) {
      // The differences wrap in 16 bits, as the coordinates are held there.
      int16_t angle = directionAngle(int16_t(chain[j - 1].u - planePoint[k].u), int16_t(chain[j - 1].v - planePoint[k].v));
      if (angle == 361) continue;
      if (previous % 360 >= 180 && angle < previous) angle = int16_t(angle + 360);
      if (angle < best) {
        best = angle;
        chain[j] = planePoint[k];
        face.index[j] = pickedIndex[k];
      }
    }
    previous = best;
  } while (!(chain[j] == chain[1]) && j <= pickCount);

  face.colour = 7;
  face.count = j;
  store.cullMarks[store.faceCount] = -1;
}

void FaceCapture::captureFace() {
  MouseState& mouse = mouse_;
  const ProjectionViews& views = views_;
  Graph& g = graph_;

  status_.showStatus("ready to take ..."_cp);
  pickCount = 0;
  for (;;) {
    if (mouse.ReadMouse() == Mouse::Right) break;
    if (pickCount == kMaxPicks) break;
    if (mouse.ReadMouse() == 0 || !views.pointerInAnyView()) continue;
    // The pick is where the left button is let go (or where another state shows).
    while (mouse.ReadMouse() == Mouse::Left) {
    }
    int view = 0;
    for (int i = 1; i <= ProjectionViews::kViews && view == 0; ++i)
      if (views.pointerInView(i)) view = i;
    if (view == 0) continue;
    const ProjectionView& w = views.views[view];
    const int16_t a = ProjectionViews::toModel(mouse.MouseX() - w.centreX, w.hSign, w.scale);
    const int16_t b = ProjectionViews::toModel(mouse.MouseY() - w.centreY, w.vSign, w.scale);
    const int16_t k = findPick(view, a, b);
    if (k == 0) continue;
    ++pickCount;
    mouse.HideMouse();
    g.Circle(mouse.MouseX(), mouse.MouseY(), 3);
    mouse.ShowMouse();
    pickedIndex[pickCount] = k;
    pickedVertex[pickCount] = store_.vertices[k];
    std::string message = "got it ..."_cp.str();  // (clang 14 crashes on the string_view form)
    message += char('0' + pickCount);
    status_.showStatus(message);
  }
  while (mouse.ReadMouse() == Mouse::Right) {
  }

  bool keepMessage = false;
  if (pickCount >= 3) {
    status_.showStatus("taken... start analyzing"_cp);
    uint8_t u = kAxisX, v = kAxisY;
    if (store_.faceCount >= kMaxFaces) {
      // No room for another face: say so, and leave the message standing.
      status_.showStatus("too many faces"_cp);
      keepMessage = true;
    } else if (!choosePlane(u, v)) {
      g.OutText("я так работать не могу !"_cp);
    } else {
      // The plane points keep the full 32-bit coordinates.
      const auto full = [](const Vertex& p, uint8_t axis) { return axis == kAxisX ? p.x : axis == kAxisY ? p.y : p.z; };
      for (int16_t k = 1; k <= pickCount; ++k) planePoint[k] = {full(pickedVertex[k], u), full(pickedVertex[k], v)};
      buildFace();
      screen_.lastEdit = EditorScreen::kFaceAdded;
    }
  }
  if (!keepMessage) status_.showStatus("");

  screen_.markAllDirty();
  screen_.redrawViews();
}

}  // namespace grani
