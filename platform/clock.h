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
  // The ticks since the start at `micros`, not wrapped; the program reads
  // them wrapped to 32 bits.
  static constexpr uint64_t TickCount(uint64_t micros) { return micros * kPitHz / (65536ull * 1000000ull); }
  static constexpr uint32_t TicksAt(uint64_t micros) { return uint32_t(TickCount(micros)); }
  // Microseconds since midnight, for seeding a generator from the time of day.
  uint64_t TimeOfDayMicros() {
    backend_.Poll(ServiceCall::Clock);
    return (backend_.StartTimeOfDayMicros() + backend_.NowMicros()) % (86400ull * 1000000ull);
  }

 private:
  Backend& backend_;
};

}  // namespace grani
