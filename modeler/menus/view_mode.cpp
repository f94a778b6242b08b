// View mode: the mode switch, the buttons, the page-flipped picture and the
// random spin.
#include "modeler/menus/view_mode.h"

#include "modeler/modeler.h"
#include "platform/cp866.h"
#include "platform/dos.h"

namespace grani {

void ViewMode::registerButtons() {
  PushButtons& b = modeler_.buttons;
  RotatingView& r = modeler_.rotation;
  const auto step = [this](int32_t& angle, int32_t by) {
    return [this, &angle, by] {
      turn(angle, by);
      flipAndRender();
    };
  };
  const int32_t s = RotatingView::kAngleStep;
  b.AddButton(5, 5, "+"_cp, step(r.angleY, +s));
  b.AddButton(20, 5, "-"_cp, step(r.angleY, -s));
  b.AddButton(5, 20, "+"_cp, step(r.angleZ, +s));
  b.AddButton(20, 20, "-"_cp, step(r.angleZ, -s));
  b.AddButton(5, 35, "+"_cp, step(r.angleX, +s));
  b.AddButton(20, 35, "-"_cp, step(r.angleX, -s));
  b.AddButton(5, 50, "авто"_cp, [this] { autoSpin(); });
  b.AddButton(5, 65, "назад"_cp, [this] { viewRunning = false; });
}

void ViewMode::enterViewMode() {
  Modeler& m = modeler_;
  Graph& g = m.dos.graph;
  PushButtons& b = m.buttons;
  RotatingView& r = m.rotation;

  b.HideMouse();
  // The mode one below the detected one: on VGA 640 x 350 with two pages.
  const int16_t detected = g.InitGraph();
  g.SetGraphMode(int16_t(detected - 1));
  r.angleY = r.angleZ = r.angleX = 0;
  r.pictureCentreX = kCentreX;
  r.pictureCentreY = kCentreY;
  r.viewDistance = kDistance;
  r.focalDistance = kDistance;

  b.ClearButtons();
  registerButtons();
  b.DrawButtons();
  b.ShowMouse();
  flipAndRender();

  // Only the buttons are served: keys wait in the buffer.
  viewRunning = true;
  while (viewRunning) b.PollButtons();

  b.ClearButtons();
  b.SetMousePage(0);
  b.HideMouse();
  g.InitGraph();  // back to the editor's mode
  m.menus.redrawMenuBar();
  r.angleY = RotatingView::kStartAngleY;
  r.angleZ = RotatingView::kStartAngleZ;
  r.angleX = RotatingView::kStartAngleX;
  r.viewDistance = RotatingView::kStartDistance;
  r.focalDistance = RotatingView::kStartDistance;
  // The picture centre is set again by the rotating view when it is drawn.
  m.reloadRequested = 1;
  b.ShowMouse();
}

void ViewMode::flipAndRender() {
  Graph& g = modeler_.dos.graph;
  PushButtons& b = modeler_.buttons;
  b.HideMouse();
  activePage = int16_t(1 - activePage);
  g.SetActivePage(activePage);
  g.ClearDevice();
  modeler_.rotation.renderRotated();  // the viewport is the whole screen
  b.DrawButtons();
  b.SetMousePage(activePage);
  b.ShowMouse();
  g.SetVisualPage(activePage);
}

void ViewMode::autoSpin() {
  Dos& dos = modeler_.dos;
  RotatingView& r = modeler_.rotation;
  dos.random.Seed(dos.clock.TimeOfDayMicros());
  bool stop = false;
  while (!stop) {
    int32_t dY = 0, dZ = 0, dX = 0;
    switch (1 + dos.random.Next(6)) {
      case 1: dX = +kSpinStep; break;
      case 2: dX = -kSpinStep; break;
      case 3: dY = +kSpinStep; break;
      case 4: dY = -kSpinStep; break;
      case 5: dZ = +kSpinStep; break;
      default: dZ = -kSpinStep; break;
    }
    const int n = dos.random.Next(2) == 0 ? 10 : 20;
    for (int i = 0; i <= n; ++i) {
      turn(r.angleY, dY);
      turn(r.angleZ, dZ);
      turn(r.angleX, dX);
      flipAndRender();
      // The key is only looked at, not read: it stays for the editor.
      if (dos.keyboard.KeyPressed() || modeler_.buttons.ReadMouse() != 0) stop = true;
    }
  }
}

// --- The Modeler's menu entry ---------------------------------------------

void Modeler::enterViewMode() { viewMode.enterViewMode(); }

}  // namespace grani
