// Input from the window waiting to reach the machine, in the order it came.
// The programs read the mouse by polling, as from the DOS driver, so a press
// and its release that arrive together would be missed, and so would the
// place of a release followed at once by a move. Each change of the buttons,
// and the move that brings the pointer to it, therefore stands for
// kButtonHoldMicros and kButtonHoldPolls polls before anything after it is
// handed over, as each step of a playback script stands for 20 ms, that is 20
// polls. The polls matter as much as the time: a turn of the modeler's main
// loop reads the mouse and the clock six times and takes a click on a menu
// title or a button from one read of its own, so a press must stand through a
// whole turn wherever in the turn it comes. The order of moves, clicks and
// keys is kept. Pure: times come in.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/backend.h"

namespace grani::common {

class InputQueue {
 public:
  static constexpr uint64_t kButtonHoldMicros = 20000;
  static constexpr int kButtonHoldPolls = 20;

  // Consecutive pointer moves merge into the last one.
  void Push(const InputEvent& event);
  // Counts one poll of the machine (the hold counts polls as well as time).
  void NotePoll() { ++pollsSinceHold_; }
  // The next event that may be handed over at `now`, taken off the queue.
  std::optional<InputEvent> Take(uint64_t nowMicros);
  // When the events held back may go; none when they may go now or nothing
  // waits.
  std::optional<uint64_t> HeldUntil(uint64_t nowMicros) const;
  // The program put the pointer somewhere itself: moves queued before are
  // stale.
  void DropMoves();
  bool Empty() const { return events_.empty(); }

 private:
  bool HoldOver(uint64_t nowMicros) const;

  std::deque<InputEvent> events_;
  std::optional<uint64_t> holdFrom_;  // when the last held event was handed over
  int pollsSinceHold_ = 0;
};

}  // namespace grani::common
