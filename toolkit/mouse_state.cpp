// Mouse access through the run's mouse driver.
#include "toolkit/mouse_state.h"

#include "platform/dos.h"

namespace grani {

uint16_t MouseState::ReadMouse() {
  const MouseReading m = dos_.mouse.Read();
  mouseX_ = m.x;
  mouseY_ = m.y;
  mouseButtons_ = m.buttons;
  return mouseButtons_;
}

void MouseState::HideMouse() { dos_.mouse.Hide(); }
void MouseState::ShowMouse() { dos_.mouse.Show(); }
void MouseState::SetMousePage(int16_t page) { dos_.mouse.SetCursorPage(page); }

}  // namespace grani
