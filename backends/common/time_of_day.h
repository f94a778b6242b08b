// The host's local time of day, for the machine's start time (the programs
// seed from it as they did from the clock).
#pragma once

#include <cstdint>

namespace grani {

// Microseconds since local midnight, now.
uint64_t TimeOfDayMicrosNow();

}  // namespace grani
