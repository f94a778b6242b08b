// The mouse driver: functions 1 (show), 2 (hide), 3 (position and buttons),
// 4 (set position) and 1Dh (cursor page), with the driver's counting rule: the
// counter starts at -1 (hidden), Hide lowers it, Show raises it but never above
// 0, and the cursor is visible at 0. The cursor is never drawn into page
// memory; the backend draws it over the picture it presents.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/backend.h"

namespace grani {

struct MouseReading {
  int16_t x;
  int16_t y;
  uint16_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
};

class Mouse {
 public:
  enum Button : uint16_t { Left = 1, Right = 2, Middle = 4 };

  explicit Mouse(Backend& backend) : backend_(backend) {}

  void Show() { counter_ = std::min(counter_ + 1, 0); }  // function 1
  void Hide() { --counter_; }                              // function 2
  MouseReading Read() {                                    // function 3
    backend_.Poll(ServiceCall::MouseRead);
    return {x_, y_, buttons_};
  }
  void SetPosition(int x, int y) {  // function 4
    MoveTo(x, y);
    backend_.WarpPointer(x_, y_);
  }
  void SetCursorPage(int16_t page) { cursorPage_ = page; }  // function 1Dh

  // --- For the machine and the backends ------------------------------
  bool CursorVisible() const { return counter_ == 0; }
  int CursorCounter() const { return counter_; }
  int16_t CursorPage() const { return cursorPage_; }
  int16_t X() const { return x_; }
  int16_t Y() const { return y_; }
  uint16_t Buttons() const { return buttons_; }
  // The pointer moved (kept inside the screen).
  void MoveTo(int x, int y) {
    x_ = int16_t(std::clamp(x, 0, maxX_));
    y_ = int16_t(std::clamp(y, 0, maxY_));
  }
  void SetButton(uint16_t button, bool down) { buttons_ = down ? buttons_ | button : buttons_ & ~button; }
  // A mode change keeps the pointer inside the new screen.
  void SetScreen(int maxX, int maxY) {
    maxX_ = maxX;
    maxY_ = maxY;
    MoveTo(x_, y_);
  }

 private:
  Backend& backend_;
  int counter_ = -1;
  int16_t cursorPage_ = 0;
  int16_t x_ = 320;
  int16_t y_ = 240;
  uint16_t buttons_ = 0;
  int maxX_ = 639;
  int maxY_ = 479;
};

}  // namespace grani
