// The heap as a budget of free bytes. Only the blocks the programs take from
// the heap on the old machine are charged here (trigonometric tables, work
// arrays, saved screen rectangles, line stores); MaxAvail is the largest block
// that can still be obtained.
#pragma once

#include <cstdint>

namespace grani {

class Heap {
 public:
  static constexpr uint64_t kDefaultBytes = 16u << 20;

  explicit Heap(uint64_t freeBytes = kDefaultBytes) : free_(freeBytes) {}

  uint64_t MaxAvail() const { return free_; }
  // Charges the block; false (and nothing charged) when it does not fit.
  bool Obtain(uint64_t bytes) {
    if (bytes > free_) return false;
    free_ -= bytes;
    return true;
  }
  void Release(uint64_t bytes) { free_ += bytes; }

 private:
  uint64_t free_;
};

}  // namespace grani
