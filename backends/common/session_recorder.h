// A window session written down as a playback script while it happens, so
// that playback replays it headless and the program does exactly what it did
// in the window. Playback's clock counts 1 ms for every service call and
// puts 20 ms after every input; while recording, the program's clock is that
// same count of service calls (not real time), and input is handed over no
// sooner than 20 of those ms after the last, so every input falls where a
// script can put it. Each line is written as its input is handed over.
// Pure: the backend calls it; times come from the count.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "platform/backend.h"

namespace grani::common {

class SessionRecorder {
 public:
  static constexpr uint64_t kPollMicros = 1000;    // as playback counts a service call
  static constexpr uint64_t kInputMicros = 20000;  // as playback puts after an input

  // Writes a header naming the program.
  SessionRecorder(std::ostream& out, std::string_view program);

  // One service call of the program: the clock moves on.
  void Poll() { now_ += kPollMicros; }
  // The program's clock while recording.
  uint64_t NowMicros() const { return now_; }
  // An input may be handed over, or a shot taken, now: the script's clock
  // has not passed the program's.
  bool MayDeliver() const { return now_ >= scriptNow_; }
  // The input handed over now, as a script line (with the wait before it).
  // The window's close is noted as a comment: a script has no such command.
  void Record(const InputEvent& event);
  // A picture saved now (before this call's input is handed over, as
  // playback takes its shots) as `shot NAME`.
  void RecordShot(std::string_view name);
  // False once a line could not be written.
  bool Good() const { return bool(out_); }

 private:
  std::ostream& out_;
  // Writes the wait that brings the script's clock to now.
  void WaitUntilNow();

  uint64_t now_ = 0;
  uint64_t scriptNow_ = 0;  // the script's clock after the lines written so far
};

}  // namespace grani::common
