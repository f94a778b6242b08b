// MenuItem: one menu title or pull-down entry. It saves the screen rectangle
// it covers when it is created (charged to the heap) and puts it back when it
// is destroyed, so a pull-down closes without a trace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/helpers.h"
#include "toolkit/saved_rectangle.h"
#include "toolkit/table.h"

namespace grani {

class Dos;
class MouseState;

class MenuItem {
 public:
  static constexpr std::size_t kMaxLabel = 30;

  // Rectangle x1..x1 + 8 (L + 1), y1..y1 + 16 for a label of L characters.
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::function<void()> handler;
  uint8_t highlighted = 0;
  std::string label;  // CP866, at most 30 characters
  SavedRectangle savedImage;  // the screen under the item, on the heap
  uint16_t savedSize = 0;

  // Saves the screen under the item and draws it plain; the drawing colour is
  // left at 6. When the heap cannot hold the saved rectangle the program
  // leaves graphics, says so and ends with code 1.
  void create(Dos& dos, MouseState& mouse, int16_t x, int16_t y, std::string_view label,
              std::function<void()> handler);
  // Puts the saved rectangle back and gives its memory back. An item never
  // destroyed (the run ended under it) leaves the screen as it is.
  void destroy();

  // Repaints the inside of the item, highlighted (white on blue) or plain
  // (brown on grey); the outermost pixel ring is left alone.
  void drawItem();
  void highlight();
  void unhighlight();

  Rect rect() const { return {x1, y1, x2, y2}; }
  bool live() const { return dos_ != nullptr; }

 private:
  Dos* dos_ = nullptr;
  MouseState* mouse_ = nullptr;
};

// The highest k in 1..n whose rectangle holds the pointer of the last
// ReadMouse, corners included; 0 when none does.
template <long N>
int16_t hitItem(const Table1<MenuItem, N>& items, int16_t n, const MouseState& mouse) {
  int16_t hit = 0;
  for (int16_t k = 1; k <= n; ++k)
    if (pointerInRect(mouse, items[k].rect())) hit = k;
  return hit;
}

}  // namespace grani
