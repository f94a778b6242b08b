// The editor's spine: start-up in order, the main loop's six steps, the
// redraw protocol and the zoom buttons.
#include "modeler/modeler.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/dos.h"

namespace grani {

Modeler::Modeler(Dos& d)
    : dos(d), buttons(d), store(d), views(d.graph, buttons, store), rotation(d.graph, d.keyboard, store),
      status(d),
      menus(*this),
      capture(*this) {}

void Modeler::run() {
  dos.SetCloseHandler([this] { shutdown(); });
  startUp();
  for (;;) mainLoopTurn();
}

void Modeler::startUp() {
  store.StartUp();  // prints its message and ends the run when memory is short
  startHintTimer();
  dos.graph.InitGraph();
  buildMenuBar();
  createZoomButtons();
  rotation.SetEditorState();
  buttons.DrawButtons();  // the cursor is still hidden
  views.initViews();
  redrawViews();
  showStatus("");
  buttons.ShowMouse();
}

void Modeler::mainLoopTurn() {
  pollMenuBar();

  if (reloadRequested == 1) {
    reloadRequested = 0;
    buttons.ClearButtons();
    createZoomButtons();
    buttons.HideMouse();
    buttons.DrawButtons();
    buttons.ShowMouse();
    for (int i = 1; i <= ProjectionViews::kViews; ++i) views.views[i].dirty = 1;
    rotatedViewDirty = 1;
    redrawViews();
    showStatus("");
  }

  // A right click alone starts face capture once the button is released.
  if (buttons.ReadMouse() == Mouse::Right) {
    while (buttons.ReadMouse() == Mouse::Right) {
    }
    captureFace();
  }

  buttons.PollButtons();
  addVertexByClicks();
  tickHint();
}

void Modeler::redrawViews() {
  buttons.HideMouse();
  for (int i = 1; i <= ProjectionViews::kViews; ++i)
    if (views.views[i].dirty) views.drawViewBackground(i);
  drawRotatingView();
  for (int i = 1; i <= ProjectionViews::kViews; ++i)
    if (views.views[i].dirty) views.drawViewModel(i);
  buttons.ShowMouse();
}

void Modeler::createZoomButtons() {
  struct Zoom {
    int16_t x, y;
    int view, step;
  };
  static constexpr Zoom kZoom[] = {{240, 230, 1, +1}, {255, 230, 1, -1}, {240, 453, 2, +1},
                                   {255, 453, 2, -1}, {480, 230, 3, +1}, {495, 230, 3, -1}};
  for (const Zoom& z : kZoom)
    buttons.AddButton(z.x, z.y, z.step > 0 ? "+" : "-", [this, view = z.view, step = z.step] { zoom(view, step); });
}

void Modeler::zoom(int view, int step) {
  ProjectionView& v = views.views[view];
  // The grid and the conversions divide by the scale: it stays 1..32767.
  v.scale = int16_t(std::clamp(int(v.scale) + step, 1, int(INT16_MAX)));
  v.dirty = 1;
  redrawViews();
}

void Modeler::shutdown() {
  destroyMenuBar();
  store.Release();
  dos.graph.CloseGraph();
  dos.console.Exit(1);
}

// --- Pieces of the menus and status line -----------------------------------

void Modeler::startHintTimer() { status.start(); }
void Modeler::buildMenuBar() { menus.buildMenuBar(); }
void Modeler::pollMenuBar() { menus.pollMenuBar(); }
void Modeler::captureFace() { capture.captureFace(); }
void Modeler::tickHint() { status.tickHint(); }
void Modeler::showStatus(std::string_view text) { status.showStatus(text); }
void Modeler::destroyMenuBar() { menus.destroyMenuBar(); }

}  // namespace grani
