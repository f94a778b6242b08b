// The editor's spine: start-up in order, the main loop's six steps, the
// zoom buttons and the shutdown.
#include "modeler/modeler.h"

#include <algorithm>

namespace grani {

Modeler::Modeler(Dos& d) : dos(d), store(d) {}

void Modeler::run() {
  dos.SetCloseHandler([this] { shutdown(); });
  startUp();
  for (;;) mainLoopTurn();
}

void Modeler::startUp() {
  store.startUp();  // prints its message and ends the run when memory is short
  status.start();
  dos.graph.InitGraph();
  menus.buildMenuBar();
  createZoomButtons();
  rotation.setEditorState();
  buttons.DrawButtons();  // the cursor is still hidden
  views.initViews();
  screen.redrawViews();
  status.showStatus("");
  mouse.ShowMouse();
}

void Modeler::mainLoopTurn() {
  menus.pollMenuBar();

  if (screen.reloadRequested == 1) {
    screen.reloadRequested = 0;
    buttons.ClearButtons();
    createZoomButtons();
    mouse.HideMouse();
    buttons.DrawButtons();
    mouse.ShowMouse();
    screen.markAllDirty();
    screen.redrawViews();
    status.showStatus(screen.rebuildMessage);
    dos.NameFile(files.currentFileName);  // opened or saved: the title says which
    if (!screen.rebuildMessage.empty()) {
      status.holdHint(StatusLine::kReportTicks);
      screen.rebuildMessage.clear();
    }
  }

  // A right click alone starts face capture once the button is released.
  if (mouse.ReadMouse() == Mouse::Right) {
    while (mouse.ReadMouse() == Mouse::Right) {
    }
    capture.captureFace();
  }

  buttons.PollButtons();
  vertexAdding.addVertexByClicks();
  status.tickHint();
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
  screen.redrawViews();
}

void Modeler::shutdown() {
  desk.destroyMenuBar();
  store.release();
  dos.graph.CloseGraph();
  dos.console.Exit(1);
}

}  // namespace grani
