// A rectangle of the screen saved under a box (a prompt, a menu item, a
// preview) and put back when the box goes. Its image is charged to the heap
// while it is held, as the old programs' saved screens were; what a program
// does when the heap cannot hold it is the caller's choice.
#pragma once

#include <cstdint>

#include "platform/graph.h"
#include "toolkit/helpers.h"

namespace grani {

class Dos;

enum class WhenHeapShort : uint8_t {
  // Nothing is saved and the box is drawn anyway; Restore then says so, and
  // the caller rebuilds the picture instead.
  GoOn,
  // Graphics closed, "screen not saved - no free memory" on standard
  // output, exit code 1.
  EndProgram,
};

class SavedRectangle {
 public:
  // The heap bytes the rectangle costs.
  static uint32_t Bytes(const Rect& r) { return Graph::ImageSize(r.x1, r.y1, r.x2, r.y2); }

  // Charges the rectangle to the heap and copies it from the active page, the
  // mouse cursor hidden meanwhile. True when it is held.
  bool Save(Dos& dos, const Rect& r, WhenHeapShort whenShort);
  // Puts the rectangle back at its corner, the cursor hidden meanwhile, and
  // gives its bytes back to the heap. False when nothing was held.
  bool Restore();
  bool Held() const { return dos_ != nullptr; }

 private:
  Dos* dos_ = nullptr;  // set while the rectangle is held
  Rect rect_{};
  uint32_t bytes_ = 0;
  Picture image_;
};

}  // namespace grani
