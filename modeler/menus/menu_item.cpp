// Menu items: saving the screen under an item, drawing it plain or
// highlighted, and putting the screen back when it goes.
#include "modeler/menus/menu_item.h"

#include "platform/dos.h"
#include "toolkit/mouse_state.h"

namespace grani {

void MenuItem::create(Dos& dos, MouseState& mouse, int16_t x, int16_t y, std::string_view text,
                      std::function<void()> run) {
  dos_ = &dos;
  mouse_ = &mouse;
  label = std::string(text.substr(0, kMaxLabel));
  x1 = x;
  y1 = y;
  y2 = int16_t(y + 16);
  x2 = int16_t(x + 8 * (int(label.size()) + 1));

  Graph& g = dos.graph;
  savedSize = uint16_t(SavedRectangle::Bytes(rect()));
  savedImage.Save(dos, rect(), WhenHeapShort::EndProgram);
  mouse.HideMouse();

  g.SetFillStyle(SolidFill, 7);
  g.Bar(x1, y1, x2, y2);
  g.SetColor(6);
  g.OutTextXY(x1 + 3, y1 + 2, label);
  mouse.ShowMouse();

  handler = std::move(run);
  highlighted = 0;
}

void MenuItem::destroy() {
  if (!live()) return;
  savedImage.Restore();
  handler = nullptr;
  dos_ = nullptr;
  mouse_ = nullptr;
}

void MenuItem::drawItem() {
  Graph& g = dos_->graph;
  const int background = highlighted ? 1 : 7;
  const int text = highlighted ? 15 : 6;
  mouse_->HideMouse();
  g.SetFillStyle(SolidFill, background);
  g.Bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  g.SetColor(text);
  // One pixel right of and below where create drew it, as the old menus did.
  g.OutTextXY(x1 + 4, y1 + 3, label);
  mouse_->ShowMouse();
}

void MenuItem::highlight() {
  highlighted = 1;
  drawItem();
}

void MenuItem::unhighlight() {
  highlighted = 0;
  drawItem();
}

}  // namespace grani
