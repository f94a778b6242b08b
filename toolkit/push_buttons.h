// Push buttons, as all three programs have them: a table of labelled buttons
// that PollButtons serves once per main-loop turn through the program's mouse
// (a press shows the button sunk in, waits for the release anywhere, shows it
// raised again, then runs its handler).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/table.h"

namespace grani {

class Dos;
class MouseState;

struct PushButton {
  int16_t X = 0;
  int16_t Y = 0;
  std::string Label;  // CP866, at most 10 characters
  uint8_t Pressed = 0;
  std::function<void()> Handler;
};

class PushButtons {
 public:
  static constexpr int kSlots = 500;
  static constexpr int kMaxButtons = 255;  // ButtonCount is 8 bits wide
  static constexpr std::size_t kMaxLabel = 10;
  static constexpr int FaceColor = 7;
  static constexpr int LabelColor = 1;

  PushButtons(Dos& dos, MouseState& mouse) : dos_(dos), mouse_(mouse) {}

  // Registers a button (label cut to 10 characters); draws nothing. With 255
  // buttons registered the call is refused and false returned.
  bool AddButton(int16_t x, int16_t y, std::string_view label, std::function<void()> handler);
  // Empties the table; the slots keep their contents and are reused.
  void ClearButtons() { buttonCount_ = 0; }
  // Draws every registered button, slot 1 first. Does not hide the cursor.
  void DrawButtons();
  // One turn: handles at most one click.
  void PollButtons();

  uint8_t ButtonCount() const { return buttonCount_; }
  uint8_t LastButton() const { return lastButton_; }
  const PushButton& Button(int slot) const { return buttons_[slot]; }
  // Face width 8 x label length + 4; the face spans X..X+W, Y..Y+12.
  static int FaceWidth(const PushButton& b) { return 8 * int(b.Label.size()) + 4; }

 private:
  void DrawButton(const PushButton& b);

  Dos& dos_;
  MouseState& mouse_;
  Table1<PushButton, kSlots> buttons_;
  uint8_t buttonCount_ = 0;
  uint8_t lastButton_ = 0;
};

}  // namespace grani
