// Rounded-up reciprocals 2^40 / d for d < 2^11, so that the line walk and
// the polygon edges divide small numbers by a multiplication: a division is
// the slowest step of a short line's or a small face's set-up.
#pragma once

#include <cstdint>

namespace grani::raster {

inline constexpr int kFractionBits = 40;
inline constexpr int kReciprocals = 1 << 11;

struct Reciprocals {
  uint64_t of[kReciprocals];
  constexpr Reciprocals() : of() {
    for (int d = 1; d < kReciprocals; ++d) of[d] = ((uint64_t(1) << kFractionBits) + uint64_t(d) - 1) / uint64_t(d);
  }
};
inline constexpr Reciprocals kReciprocal;

// floor(a / b) for 0 <= a < 2^20 and 0 < b < kReciprocals. a of[b] / 2^40
// exceeds a / b by less than a / 2^40; the fraction of a / b is at most
// 1 - 1 / b, and a / 2^40 < 1 / b as a b < 2^31, so the floor is exact.
inline int32_t SmallQuotient(int32_t a, int32_t b) {
  return int32_t((uint64_t(uint32_t(a)) * kReciprocal.of[b]) >> kFractionBits);
}

}  // namespace grani::raster
