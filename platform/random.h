// The run's pseudo-random generator (xorshift64*). Unseeded it starts from a
// fixed state, so a program that never seeds repeats every run.
#pragma once

#include <cstdint>

namespace grani {

class Random {
 public:
  void Seed(uint64_t seed) { state_ = (seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) | 1; }
  // Uniform in 0..n-1 (n > 0).
  uint32_t Next(uint32_t n) { return uint32_t((NextBits() >> 32) * n >> 32); }
  // Uniform in [0, 1).
  double NextReal() { return double(NextBits() >> 11) * 0x1.0p-53; }

 private:
  uint64_t NextBits() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  uint64_t state_ = 0x853C49E6748FEA9Bull;
};

}  // namespace grani
