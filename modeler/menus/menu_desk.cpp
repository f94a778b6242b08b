// The desk and the plain titles: painted at start-up and after the help
// window and view mode.
#include "modeler/menus/menu_desk.h"

#include "platform/graph.h"

namespace grani {

void MenuDesk::paintDesk() {
  graph_.SetFillStyle(SolidFill, 7);
  graph_.Bar(0, 0, 639, 479);
  graph_.SetColor(15);
  graph_.Line(0, 22, 639, 22);
  graph_.SetColor(0);
  graph_.Line(0, 21, 639, 21);
}

void MenuDesk::redrawMenuBar() {
  paintDesk();
  for (int16_t i = 1; i <= kTitles; ++i) menuTitles[i].unhighlight();
}

void MenuDesk::destroyMenuBar() {
  for (int16_t i = kTitles; i >= 1; --i) menuTitles[i].destroy();
}

}  // namespace grani
