// The file-name prompt: a small raised box over the editor with a sunken
// one-line field of at most 12 characters. Open, Save and the object Add ask
// their names here; the prompt returns the name typed, or "esc" on Esc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/cancel_text.h"
#include "toolkit/helpers.h"

namespace grani {

class Dos;
class MouseState;

// Which names the prompt lets through: the name of a file that exists (Open,
// object Add) or one under which no file exists yet (Save).
enum class NameRule : uint8_t { mustExist, mustNotExist };

class FilePrompt {
 public:
  static constexpr int kFieldLength = 12;
  static constexpr Rect kBox{10, 120, 258, 140};
  static constexpr int16_t kFieldX = 159;
  static constexpr int16_t kFieldY = 125;

  FilePrompt(Dos& dos, MouseState& mouse) : dos_(dos), mouse_(mouse) {}

  // Asks until the name typed suits the rule, or Esc. The empty name never
  // does: there is no file to open under it, and nothing can be saved as it.
  // The screen under the box is saved on the heap and put back; without room
  // for it the program ends as a menu does when it cannot save the screen.
  // Esc gives kCancelText.
  std::string promptFileName(NameRule rule);

  // The one-line field at (x, y), drawn in the current colour: Backspace
  // erases the last cell, an extended key is ignored, Esc gives "esc", Enter
  // ends; once 12 characters are typed, the next key of any kind ends too.
  std::string editLine(int16_t x, int16_t y);

 private:
  void drawBox();

  Dos& dos_;
  MouseState& mouse_;
};

}  // namespace grani
