// Vertex adding: a first click in one projection view fixes two coordinates
// and draws guide lines in the other views along the missing axis; a second
// click (or the held button dragged) inside another view fixes the third.
#include <cstdint>

#include "modeler/modeler.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "toolkit/helpers.h"

namespace grani {

void Modeler::addVertexByClicks() {
  if (buttons.ReadMouse() != Mouse::Left) return;
  int i = 0;
  for (int k = 1; k <= ProjectionViews::kViews && i == 0; ++k)
    if (views.pointerInView(k)) i = k;
  if (i == 0) return;

  // A full table takes no more: say so while the button is held.
  if (store.vertexCount >= kMaxVertices) {
    showStatus("too many vertices"_cp);
    while (buttons.ReadMouse() != 0) {
    }
    return;
  }

  const ProjectionView& vi = views.views[i];
  const int16_t a = ProjectionViews::toModel(buttons.MouseX() - vi.centreX, vi.hSign, vi.scale);
  const int16_t b = ProjectionViews::toModel(buttons.MouseY() - vi.centreY, vi.vSign, vi.scale);
  const uint8_t m = uint8_t(3 - vi.hAxis - vi.vAxis);  // the axis the first view does not show

  Graph& g = dos.graph;
  buttons.HideMouse();
  g.SetColor(1);
  g.PutPixel(buttons.MouseX(), buttons.MouseY(), 1);
  // Guide lines where the new vertex can lie along m; they stay until the
  // redraw at the end.
  for (int j = 1; j <= ProjectionViews::kViews; ++j) {
    if (j == i) continue;
    ProjectionView& w = views.views[j];
    w.dirty = 1;
    if (w.hAxis == m) {
      const int16_t c = w.vAxis == vi.hAxis ? a : b;
      const int p = w.centreY + RoundAway(double(c * w.vSign) / 80.0 * w.scale);
      if (w.top < p && p < w.top + ProjectionViews::kSide) g.Line(w.left, p, w.left + ProjectionViews::kSide, p);
    }
    if (w.vAxis == m) {
      const int16_t c = w.hAxis == vi.hAxis ? a : b;
      const int p = w.centreX + RoundAway(double(c * w.hSign) / 80.0 * w.scale);
      if (w.left < p && p < w.left + ProjectionViews::kSide) g.Line(p, w.top, p, w.top + ProjectionViews::kSide);
    }
  }
  buttons.ShowMouse();

  // The second click: any button down inside another view; the button still
  // held from the first click counts once the pointer is dragged there.
  int16_t d = 0;
  for (bool placed = false; !placed;) {
    if (buttons.ReadMouse() == 0) continue;
    for (int j = 1; j <= ProjectionViews::kViews && !placed; ++j) {
      if (j == i || !views.pointerInView(j)) continue;
      const ProjectionView& w = views.views[j];
      d = w.hAxis == m ? ProjectionViews::toModel(buttons.MouseX() - w.centreX, w.hSign, w.scale)
                       : ProjectionViews::toModel(buttons.MouseY() - w.centreY, w.vSign, w.scale);
      placed = true;
    }
  }

  int16_t xyz[3];
  xyz[vi.hAxis] = a;
  xyz[vi.vAxis] = b;
  xyz[m] = d;
  store.AddVertex(xyz[0], xyz[1], xyz[2]);

  lastEdit = kVertexAdded;
  views.views[i].dirty = 1;
  redrawViews();
  while (buttons.ReadMouse() != 0) {
  }
}

}  // namespace grani
