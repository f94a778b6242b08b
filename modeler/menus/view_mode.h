// View mode: the editor screen gives way to a full-screen picture of the
// model drawn by the rotating view's renderer in the 640 x 350 mode with two
// pages, each new picture drawn on the hidden page and then shown. Eight
// buttons in the top-left corner turn the model by steps, spin it at random
// ("авто") or go back to the editor ("назад").
#pragma once

#include <cstdint>

namespace grani {

class Dos;
class EditorScreen;
class MenuDesk;
class MouseState;
class PushButtons;
class RotatingView;

class ViewMode {
 public:
  static constexpr int16_t kCentreX = 320;
  static constexpr int16_t kCentreY = 140;
  static constexpr int16_t kDistance = 500;
  static constexpr int32_t kSpinStep = 6;

  ViewMode(Dos& dos, MouseState& mouse, PushButtons& buttons, RotatingView& rotation, MenuDesk& desk, EditorScreen& screen)
      : dos_(dos), mouse_(mouse), buttons_(buttons), rotation_(rotation), desk_(desk), screen_(screen) {}

  // The whole mode, from the mode switch to "назад"; the editor's rotation
  // values are restored and the main loop rebuilds the editor screen.
  void enterViewMode();
  // One picture on the hidden page, then shown with the cursor on it.
  void flipAndRender();
  // Runs of 11 or 21 steps of 6 degrees about one axis, chosen at random,
  // until a key is waiting or a mouse button is down at the end of a run.
  // The key stays in the buffer.
  void autoSpin();

  int16_t activePage = 0;  // the page of the last picture; kept between modes
  bool viewRunning = false;

 private:
  void registerButtons();
  // An angle turned by a step and reduced, the remainder taking its sign.
  static void turn(int32_t& angle, int32_t step) { angle = (angle + step) % 360; }

  Dos& dos_;
  MouseState& mouse_;
  PushButtons& buttons_;
  RotatingView& rotation_;
  MenuDesk& desk_;
  EditorScreen& screen_;
};

}  // namespace grani
