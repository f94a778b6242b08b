// Push buttons.
#include "toolkit/push_buttons.h"

#include "platform/dos.h"
#include "toolkit/mouse_state.h"

namespace grani {

bool PushButtons::AddButton(int16_t x, int16_t y, std::string_view label, std::function<void()> handler) {
  // Slots run from 1, so the count is raised before it is used as an index; stopping at 255 keeps
  // the 8-bit count from wrapping to 0.
  if (buttonCount_ == kMaxButtons) return false;
  ++buttonCount_;
  PushButton& b = buttons_[buttonCount_];
  b.X = x;
  b.Y = y;
  b.Label = std::string(label.substr(0, kMaxLabel));
  // A slot reused after ClearButtons still holds its old button, so every field is set anew.
  b.Pressed = 0;
  b.Handler = std::move(handler);
  return true;
}

void PushButtons::DrawButton(const PushButton& b) {
  Graph& g = dos_.graph;
  // A 4-character label gives 8 * 4 + 4 = 36: at X = 100 the face spans 100..136 and the frame
  // 99..137.
  const int w = FaceWidth(b);
  const int remembered = g.GetColor();
  g.SetFillStyle(SolidFill, FaceColor);
  g.Bar(b.X, b.Y, b.X + w, b.Y + 12);
  // Swapping 15 and 0 between the two frame corners turns the raised look into the sunk one.
  g.SetColor(b.Pressed == 0 ? 15 : 0);
  g.Line(b.X - 1, b.Y - 1, b.X + w + 1, b.Y - 1);
  g.Line(b.X - 1, b.Y - 1, b.X - 1, b.Y + 13);
  g.SetColor(b.Pressed == 0 ? 0 : 15);
  g.Line(b.X + w + 1, b.Y + 13, b.X + w + 1, b.Y - 1);
  g.Line(b.X + w + 1, b.Y + 13, b.X - 1, b.Y + 13);
  g.SetColor(LabelColor);
  // Pressed is 0 or 1 and doubles as the label's shift in pixels.
  g.OutTextXY(b.X + 2 + b.Pressed, b.Y + 2 + b.Pressed, b.Label);
  g.SetColor(remembered);
}

void PushButtons::DrawButtons() {
  for (int i = 1; i <= buttonCount_; ++i) DrawButton(buttons_[i]);
}

void PushButtons::PollButtons() {
  if (mouse_.ReadMouse() == 0) return;
  const int16_t mouseX = mouse_.MouseX(), mouseY = mouse_.MouseY();
  bool hit = false;
  for (int i = 1; i <= buttonCount_; ++i) {
    PushButton& b = buttons_[i];
    const bool inside = b.X <= mouseX && mouseX <= b.X + FaceWidth(b) && b.Y <= mouseY && mouseY <= b.Y + 12;
    b.Pressed = inside ? 1 : 0;
    if (inside) {
      lastButton_ = uint8_t(i);
      hit = true;
    }
  }
  // A press outside the buttons is not waited out, so dragging it onto a button still counts on a
  // later turn.
  if (!hit) return;
  mouse_.HideMouse();
  DrawButtons();
  mouse_.ShowMouse();
  // Each read overwrites the shared position, so the handler finds the pointer where it was
  // released.
  while (mouse_.ReadMouse() != 0) {
  }
  buttons_[lastButton_].Pressed = 0;
  mouse_.HideMouse();
  DrawButtons();
  mouse_.ShowMouse();
  // The handler may clear the table and register new buttons: run a copy.
  const std::function<void()> handler = buttons_[lastButton_].Handler;
  // Calling an empty std::function would throw.
  if (handler) handler();
}

}  // namespace grani
