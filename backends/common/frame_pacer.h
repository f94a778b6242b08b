// At most one picture per refresh of the display. Time is cut into frame
// slots of one refresh period; a picture is shown at once unless one was
// already shown in the current slot, and then at the start of the next. With
// vsync the present itself waits for the display and the slot rule never
// costs a frame; without vsync (or where the driver ignores it) the rule alone
// keeps a page-flipping program from running faster than the display. Pure:
// times come in.
#pragma once

#include <cstdint>

namespace grani::common {

class FramePacer {
 public:
  // refreshHz 0 (unknown) counts as 60.
  explicit FramePacer(int refreshHz = 60) { SetRefreshRate(refreshHz); }

  void SetRefreshRate(int refreshHz) {
    const uint64_t hz = refreshHz > 0 ? uint64_t(refreshHz) : 60;
    period_ = (1000000 + hz - 1) / hz;  // rounded up: never faster
  }
  uint64_t PeriodMicros() const { return period_; }

  // When a picture may be shown, asked at `now`.
  uint64_t NextPresentAt(uint64_t now) const {
    const uint64_t slot = now / period_;
    return slot == lastSlot_ ? (slot + 1) * period_ : now;
  }
  // A picture was shown, the present having started at `at`.
  void Presented(uint64_t at) { lastSlot_ = at / period_; }

 private:
  uint64_t period_ = 16667;
  uint64_t lastSlot_ = UINT64_MAX;  // none yet
};

}  // namespace grani::common
