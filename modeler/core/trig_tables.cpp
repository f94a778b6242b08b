// Filling the sine and cosine tables.
#include "modeler/core/trig_tables.h"

#include <cmath>
#include <numbers>

#include "toolkit/helpers.h"

namespace grani {

// Fills both tables in one pass over -360..360, ends included; 30 degrees, for example, gives sine
// 64 and cosine 111 (110.85 rounded).
void fillTrigTables(TrigTable& sinTable, TrigTable& cosTable) {
  for (long i = TrigTable::kLow; i <= TrigTable::kHigh; ++i) {
    const double radians = double(i) * std::numbers::pi / 180.0;
    sinTable[i] = int16_t(RoundAway(128.0 * std::sin(radians)));
    cosTable[i] = int16_t(RoundAway(128.0 * std::cos(radians)));
  }
}

}  // namespace grani
