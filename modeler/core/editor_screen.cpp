// The redraw protocol of the editor screen.
#include "modeler/core/editor_screen.h"

#include "modeler/core/projection_views.h"
#include "modeler/core/rotating_view.h"
#include "toolkit/mouse_state.h"

namespace grani {

// Turns dirty flags into drawing, while markAllDirty only sets them. Both loops here test the same
// flags, so drawViewBackground must leave them set or the model pass would skip that view.
void EditorScreen::redrawViews() {
  mouse_.HideMouse();
  for (int i = 1; i <= ProjectionViews::kViews; ++i)
    if (views_.views[i].dirty) views_.drawViewBackground(i);
  rotation_.drawRotatingView(rotatedViewDirty);
  for (int i = 1; i <= ProjectionViews::kViews; ++i)
    if (views_.views[i].dirty) views_.drawViewModel(i);
  mouse_.ShowMouse();
}

void EditorScreen::markAllDirty() {
  for (int i = 1; i <= ProjectionViews::kViews; ++i) views_.views[i].dirty = 1;
  rotatedViewDirty = 1;
}

}  // namespace grani
