// The ordered input queue with its hold on button changes (see input_queue.h).
#include "backends/common/input_queue.h"

#include <algorithm>

namespace grani::common {

namespace {
bool IsButton(const InputEvent& e) {
  return e.kind == InputEvent::Kind::ButtonDown || e.kind == InputEvent::Kind::ButtonUp;
}
}  // namespace

void InputQueue::Push(const InputEvent& event) {
  // Only a move directly behind another is replaced, so a move queued after a button or key keeps
  // its own place in the order.
  if (event.kind == InputEvent::Kind::MouseMove && !events_.empty() &&
      events_.back().kind == InputEvent::Kind::MouseMove) {
    events_.back() = event;
    return;
  }
  events_.push_back(event);
}

bool InputQueue::HoldOver(uint64_t now) const {
  // Both limits must be met: 25000 microseconds with 12 polls still holds, and so do 30 polls
  // within 5000.
  return !holdFrom_ || (now - *holdFrom_ >= kButtonHoldMicros && pollsSinceHold_ >= kButtonHoldPolls);
}

std::optional<InputEvent> InputQueue::Take(uint64_t now) {
  if (events_.empty()) return std::nullopt;
  if (!HoldOver(now)) return std::nullopt;
  const InputEvent front = events_.front();
  events_.pop_front();
  // Looked up after the pop, so front() is now the event behind the move. Holding here lets the
  // program see the new position before the press.
  const bool movesToAButton = front.kind == InputEvent::Kind::MouseMove && !events_.empty() && IsButton(events_.front());
  if (IsButton(front) || movesToAButton) {
    holdFrom_ = now;
    pollsSinceHold_ = 0;
  }
  return front;
}

std::optional<uint64_t> InputQueue::HeldUntil(uint64_t now) const {
  if (events_.empty() || HoldOver(now)) return std::nullopt;
  // Once the time has passed and only polls are missing, the sum lies in the past and `now` is
  // returned instead.
  return std::max(now, *holdFrom_ + kButtonHoldMicros);
}

void InputQueue::DropMoves() {
  std::erase_if(events_, [](const InputEvent& e) { return e.kind == InputEvent::Kind::MouseMove; });
}

}  // namespace grani::common
