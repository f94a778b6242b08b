// The host's local time of day.
#include "backends/common/time_of_day.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace grani {

// Splits a single clock reading into local whole seconds and leftover microseconds, so both parts
// belong to the same instant.
uint64_t TimeOfDayMicrosNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond =
      std::chrono::duration_cast<std::chrono::microseconds>(now - std::chrono::system_clock::from_time_t(seconds));
  // to_time_t may round up, leaving a negative remainder; unclamped, the unsigned cast would wrap
  // it. 01:02:03.5 gives 3723500000.
  return (uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + uint64_t(local.tm_sec)) * 1000000 +
         uint64_t(std::max<int64_t>(0, sinceSecond.count()));
}

}  // namespace grani
