// What a backend sees of the machine: the visual page, a stamp that changes
// whenever the picture it shows may have changed, the cursor, and the little
// it needs to tell a busy program from an idle one. Questions only: nothing
// here changes the machine.
#pragma once

#include <cstdint>

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace grani {

// The mouse cursor as the display shows it: visible only where the driver
// shows it and its page is the visual page.
struct CursorState {
  bool visible = false;
  int16_t x = 0;
  int16_t y = 0;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// Which picture the screen holds: any drawing on the visual page, a flip to
// another page or a change of mode gives another stamp.
struct ScreenStamp {
  bool graphicsOn = false;
  int16_t page = 0;
  int height = 0;
  uint32_t version = 0;
  friend bool operator==(const ScreenStamp&, const ScreenStamp&) = default;
};

class ScreenView {
 public:
  ScreenView(const Graph& graph, const Mouse& mouse, const Keyboard& keyboard)
      : graph_(graph), mouse_(mouse), keyboard_(keyboard) {}

  bool GraphicsOn() const { return graph_.GraphicsOn(); }
  static constexpr int Width() { return Graph::kWidth; }
  // Rows of the current mode (also of the page last cleared when graphics
  // are closed).
  int Height() const { return graph_.Height(); }
  // The visual page: Width() colour numbers a row, Height() rows.
  const uint8_t* Pixels() const { return graph_.PagePixels(graph_.GetVisualPage()); }
  ScreenStamp Stamp() const {
    const int16_t page = graph_.GetVisualPage();
    return {graph_.GraphicsOn(), page, graph_.Height(), graph_.PageVersion(page)};
  }
  CursorState Cursor() const {
    if (!graph_.GraphicsOn() || !mouse_.CursorVisible() || mouse_.CursorPage() != graph_.GetVisualPage()) return {};
    return {true, mouse_.X(), mouse_.Y()};
  }

  // Rises with drawing on any page, shown or not: a program drawing is busy.
  uint32_t DrawingCount() const { return graph_.PageVersion(0) + graph_.PageVersion(1); }
  // Keys (and second halves of extended keys) the program has yet to read.
  int KeysWaiting() const { return keyboard_.Waiting(); }

 private:
  const Graph& graph_;
  const Mouse& mouse_;
  const Keyboard& keyboard_;
};

}  // namespace grani
