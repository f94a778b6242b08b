// Input from the window waiting to reach the machine, in the order it came.
// The programs read the mouse buttons by polling, as from the DOS driver, so
// a press and its release that arrive together would be missed: a change of
// the buttons is handed over only once the previous change has stood for
// kButtonHoldMicros and kButtonHoldPolls polls. Everything behind it waits
// too, so the order of moves, clicks and keys is kept. Pure: times come in.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/backend.h"

namespace grani::sdl {

class InputQueue {
 public:
  static constexpr uint64_t kButtonHoldMicros = 20000;
  static constexpr int kButtonHoldPolls = 4;

  // Consecutive pointer moves merge into the last one.
  void Push(const InputEvent& event);
  // Counts one poll of the machine (the hold counts polls as well as time).
  void NotePoll() { ++pollsSinceButton_; }
  // The next event that may be handed over at `now`, taken off the queue.
  std::optional<InputEvent> Take(uint64_t nowMicros);
  // When the event at the front, held back, may go; none when it may go now
  // or nothing waits.
  std::optional<uint64_t> HeldUntil(uint64_t nowMicros) const;
  // The program put the pointer somewhere itself: moves queued before are
  // stale.
  void DropMoves();
  bool Empty() const { return events_.empty(); }

 private:
  bool ButtonMayGo(uint64_t nowMicros) const;

  std::deque<InputEvent> events_;
  std::optional<uint64_t> lastButtonAt_;
  int pollsSinceButton_ = 0;
};

}  // namespace grani::sdl
