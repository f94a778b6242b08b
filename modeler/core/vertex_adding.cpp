// Vertex adding: the first click, the guide lines and the second click.
#include "modeler/core/vertex_adding.h"

#include <cstdint>

#include "modeler/core/editor_screen.h"
#include "modeler/core/model_store.h"
#include "modeler/core/projection_views.h"
#include "modeler/menus/status_line.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "toolkit/helpers.h"
#include "toolkit/mouse_state.h"

namespace grani {

void VertexAdding::addVertexByClicks() {
  if (mouse_.ReadMouse() != Mouse::Left) return;
  int i = 0;
  for (int k = 1; k <= ProjectionViews::kViews && i == 0; ++k)
    if (views_.pointerInView(k)) i = k;
  if (i == 0) return;

  // A full table takes no more: say so while the button is held.
  if (store_.vertexCount >= kMaxVertices) {
    status_.showStatus("too many vertices"_cp);
    while (mouse_.ReadMouse() != 0) {
    }
    return;
  }

  const ProjectionView& vi = views_.views[i];
  const int16_t a = ProjectionViews::toModel(mouse_.MouseX() - vi.centreX, vi.hSign, vi.scale);
  const int16_t b = ProjectionViews::toModel(mouse_.MouseY() - vi.centreY, vi.vSign, vi.scale);
  const uint8_t m = uint8_t(3 - vi.hAxis - vi.vAxis);  // the axis the first view does not show

  Graph& g = graph_;
  mouse_.HideMouse();
  g.SetColor(1);
  g.PutPixel(mouse_.MouseX(), mouse_.MouseY(), 1);
  // Guide lines where the new vertex can lie along m; they stay until the
  // redraw at the end.
  for (int j = 1; j <= ProjectionViews::kViews; ++j) {
    if (j == i) continue;
    ProjectionView& w = views_.views[j];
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
  mouse_.ShowMouse();

  // The second click: any button down inside another view; the button still
  // held from the first click counts once the pointer is dragged there.
  int16_t d = 0;
  for (bool placed = false; !placed;) {
    if (mouse_.ReadMouse() == 0) continue;
    for (int j = 1; j <= ProjectionViews::kViews && !placed; ++j) {
      if (j == i || !views_.pointerInView(j)) continue;
      const ProjectionView& w = views_.views[j];
      d = w.hAxis == m ? ProjectionViews::toModel(mouse_.MouseX() - w.centreX, w.hSign, w.scale)
                       : ProjectionViews::toModel(mouse_.MouseY() - w.centreY, w.vSign, w.scale);
      placed = true;
    }
  }

  int16_t xyz[3];
  xyz[vi.hAxis] = a;
  xyz[vi.vAxis] = b;
  xyz[m] = d;
  store_.addVertex(xyz[0], xyz[1], xyz[2]);

  screen_.lastEdit = EditorScreen::kVertexAdded;
  views_.views[i].dirty = 1;
  screen_.redrawViews();
  while (mouse_.ReadMouse() != 0) {
  }
}

}  // namespace grani
