// Playback scripts: one command a line (move, press, release, click, key,
// type, wait, shot), parsed into a flat list of steps. `click` and `type`
// unfold into the steps they stand for, so the backend times only six kinds.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace grani {

struct ScriptStep {
  enum class Kind : uint8_t {
    Move,     // x, y
    Press,    // buttons: one of Mouse::Left, Right, Middle
    Release,  // buttons: one button, or all three for a bare `release`
    Key,      // key
    Wait,     // ms
    Shot,     // name
  };
  Kind kind = Kind::Wait;
  int16_t x = 0;
  int16_t y = 0;
  uint16_t buttons = 0;
  KeyCode key{0, 0};
  uint32_t ms = 0;
  std::string name;
  int line = 0;  // 1-based line of the script it came from

  // Move, press, release and key are input: each is followed by 20 virtual ms.
  bool IsInput() const { return kind != Kind::Wait && kind != Kind::Shot; }
};

struct PlaybackScript {
  std::vector<ScriptStep> steps;
};

// A line that does not parse: its number, its text as written, and why.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, std::string text, std::string reason);
  int line() const { return line_; }
  const std::string& text() const { return text_; }
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  std::string text_;
  std::string reason_;
};

// The whole script, or a ScriptError for its first bad line.
//
// `#` starts a comment anywhere on a line, except as the character of a quoted
// key ('#'); the blanks before a comment go with it. `type` takes the rest of
// the line after one blank, verbatim (UTF-8, each character one key as its
// CP866 code). Key names (Enter, Esc, F1, ...) are matched without regard to
// case; command and button words are lower case.
PlaybackScript ParseScript(std::string_view text);

}  // namespace grani
