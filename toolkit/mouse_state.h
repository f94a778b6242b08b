// The mouse as all three programs read it: the pointer position and buttons
// stored by ReadMouse (and written by nothing else), and the driver's counted
// hide and show of the cursor and its display page. A program has one, so
// the push buttons, the menus and the views share one pointer position.
#pragma once

#include <cstdint>

namespace grani {

class Dos;

class MouseState {
 public:
  explicit MouseState(Dos& dos) : dos_(dos) {}

  // Driver function 3: stores the position and buttons, returns the buttons.
  uint16_t ReadMouse();
  void HideMouse();  // driver function 2
  void ShowMouse();  // driver function 1
  // Driver function 1Dh: the display page the cursor is drawn on.
  void SetMousePage(int16_t page);

  int16_t MouseX() const { return mouseX_; }
  int16_t MouseY() const { return mouseY_; }
  uint16_t MouseButtons() const { return mouseButtons_; }

 private:
  Dos& dos_;
  int16_t mouseX_ = 0;
  int16_t mouseY_ = 0;
  uint16_t mouseButtons_ = 0;
};

}  // namespace grani
