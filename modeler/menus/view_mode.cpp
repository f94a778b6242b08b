// View mode: the mode switch, the buttons, the page-flipped picture and the
// random spin.
#include "modeler/menus/view_mode.h"

#include "modeler/core/editor_screen.h"
#include "modeler/core/rotating_view.h"
#include "modeler/menus/menu_desk.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {

void ViewMode::registerButtons() {
  PushButtons& b = buttons_;
  RotatingView& r = rotation_;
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
  Graph& g = dos_.graph;
  PushButtons& b = buttons_;
  RotatingView& r = rotation_;

  mouse_.HideMouse();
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
  mouse_.ShowMouse();
  flipAndRender();

  // Only the buttons are served: keys wait in the buffer.
  viewRunning = true;
  while (viewRunning) b.PollButtons();

  b.ClearButtons();
  mouse_.SetMousePage(0);
  mouse_.HideMouse();
  g.InitGraph();  // back to the editor's mode
  desk_.redrawMenuBar();
  r.angleY = RotatingView::kStartAngleY;
  r.angleZ = RotatingView::kStartAngleZ;
  r.angleX = RotatingView::kStartAngleX;
  r.viewDistance = RotatingView::kStartDistance;
  r.focalDistance = RotatingView::kStartDistance;
  // The picture centre is set again by the rotating view when it is drawn.
  screen_.reloadRequested = 1;
  mouse_.ShowMouse();
}

void ViewMode::flipAndRender() {
  Graph& g = dos_.graph;
  PushButtons& b = buttons_;
  mouse_.HideMouse();
  activePage = int16_t(1 - activePage);
  g.SetActivePage(activePage);
  g.ClearDevice();
  rotation_.renderRotated();  // the viewport is the whole screen
  b.DrawButtons();
  mouse_.SetMousePage(activePage);
  mouse_.ShowMouse();
  g.SetVisualPage(activePage);
}

void ViewMode::autoSpin() {
  Dos& dos = dos_;
  RotatingView& r = rotation_;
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
      if (dos.keyboard.KeyPressed() || mouse_.ReadMouse() != 0) stop = true;
    }
  }
}

}  // namespace grani
