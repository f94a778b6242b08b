// SessionRecorder: the script lines of a window session.
#include "backends/common/session_recorder.h"

#include <algorithm>
#include <string>

#include "platform/keys.h"
#include "platform/mouse.h"

namespace grani::common {

namespace {

const char* ButtonWord(uint8_t bit) {
  switch (bit) {
    case Mouse::Right: return "right";
    case Mouse::Middle: return "middle";
    default: return "left";
  }
}

// The script's word for a key: its name, a letter or digit in quotes, or the
// decimal code of any other character. Every extended key the window makes
// has a name.
std::string KeyWord(uint8_t ascii, uint8_t scan) {
  struct Named {
    KeyCode code;
    const char* name;
  };
  static constexpr Named kNamed[] = {
      {keys::Enter, "Enter"}, {keys::Esc, "Esc"},   {keys::Backspace, "Backspace"}, {keys::Tab, "Tab"},
      {keys::ShiftTab, "ShiftTab"}, {keys::Up, "Up"}, {keys::Down, "Down"},         {keys::Left, "Left"},
      {keys::Right, "Right"}, {keys::Home, "Home"}, {keys::End, "End"},             {keys::PgUp, "PgUp"},
      {keys::PgDn, "PgDn"},   {keys::Ins, "Ins"},   {keys::Del, "Del"},
  };
  if (ascii == 0) {
    if (scan >= keys::F(1).scan && scan <= keys::F(10).scan) {
      // Appended, not "F" + ...: GCC 12 takes that insert for an overlapping
      // copy (-Wrestrict).
      std::string name = "F";
      name += std::to_string(scan - keys::F(1).scan + 1);
      return name;
    }
    for (const Named& k : kNamed)
      if (k.code.ascii == 0 && k.code.scan == scan) return k.name;
    return "0";  // an extended key without a name: the 0 alone
  }
  // A character's scan code is never read by the programs: the code decides.
  for (const Named& k : kNamed)
    if (k.code.ascii == ascii) return k.name;
  const bool alnum = (ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') || (ascii >= 'a' && ascii <= 'z');
  if (alnum) return std::string("'") + char(ascii) + "'";
  return std::to_string(ascii);
}

}  // namespace

SessionRecorder::SessionRecorder(std::ostream& out, std::string_view program) : out_(out) {
  out_ << "# program: " << program << "\n"
       << "# A window session, recorded as it happened; replay it with\n"
       << "#   playback " << program << " THIS-FILE\n"
       << std::flush;
}

void SessionRecorder::Record(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::Close) {
    out_ << "# the window was closed after " << now_ / 1000 << " ms\n" << std::flush;
    return;
  }
  WaitUntilNow();
  switch (event.kind) {
    case InputEvent::Kind::MouseMove: out_ << "move " << event.x << " " << event.y << "\n"; break;
    case InputEvent::Kind::ButtonDown: out_ << "press " << ButtonWord(event.button) << "\n"; break;
    case InputEvent::Kind::ButtonUp: out_ << "release " << ButtonWord(event.button) << "\n"; break;
    case InputEvent::Kind::Key: out_ << "key " << KeyWord(event.ascii, event.scan) << "\n"; break;
    case InputEvent::Kind::Close: break;
  }
  out_ << std::flush;
  scriptNow_ = now_ + kInputMicros;
}

void SessionRecorder::RecordShot(std::string_view name) {
  WaitUntilNow();
  out_ << "shot " << name << "\n" << std::flush;
}

void SessionRecorder::WaitUntilNow() {
  if (now_ > scriptNow_) out_ << "wait " << (now_ - scriptNow_) / 1000 << "\n";
  scriptNow_ = std::max(scriptNow_, now_);
}

}  // namespace grani::common
