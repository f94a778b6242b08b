// RoundAway, inline since the rendering loops call it for every vertex,
// against the plain library rounding with saturation: halves and the doubles
// next to them, both signs, the ends of the 32-bit range and past them,
// infinities and NaN, and a sweep of random products as the rotations make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "toolkit/helpers.h"

namespace grani {
namespace {

int32_t Reference(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return int32_t(r);
}

TEST(RoundAwayInline, SameAsLibraryRoundingWithSaturation) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                                4503599627370496.5, 2147483646.5, 2147483647.0, 2147483647.4, 2147483647.5,
                                -2147483648.0, -2147483648.4, -2147483648.5, -2147483647.5, 1e300, -1e300, inf, -inf,
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
  for (int k = -40000; k <= 40000; ++k) {
    const double half = k + 0.5;
    values.insert(values.end(), {half, std::nextafter(half, -inf), std::nextafter(half, inf), double(k)});
  }
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> coordinate(-32768, 32767);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 200000; ++i) values.push_back(coordinate(rng) * unit(rng) + coordinate(rng) * unit(rng));
  for (const double v : values) ASSERT_EQ(RoundAway(v), Reference(v)) << v;
}

}  // namespace
}  // namespace grani
