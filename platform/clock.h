// The BIOS tick count since the start of the run: 1193182 / 65536 (about
// 18.2065) ticks a second, 32 bits, wrapping as the counter would.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace grani {

class Clock {
 public:
  static constexpr uint64_t kPitHz = 1193182;

  explicit Clock(Backend& backend) : backend_(backend) {}

  uint32_t Ticks() {
    backend_.Poll(ServiceCall::Clock);
    return TicksAt(backend_.NowMicros());
  }
  static constexpr uint32_t TicksAt(uint64_t micros) {
    return uint32_t(micros * kPitHz / (65536ull * 1000000ull));
  }
  // Microseconds since midnight, for seeding a generator from the time of day.
  uint64_t TimeOfDayMicros() {
    backend_.Poll(ServiceCall::Clock);
    return (backend_.StartTimeOfDayMicros() + backend_.NowMicros()) % (86400ull * 1000000ull);
  }

 private:
  Backend& backend_;
};

}  // namespace grani
