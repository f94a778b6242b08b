// The set of outline segments already drawn into a projection view during one
// redraw. Faces of a mesh share their edges; a segment between the same two
// vertex records gives the same pixels whichever way it is drawn, so each is
// drawn once.
#pragma once

#include <array>
#include <cstdint>

namespace grani {

class SegmentSet {
 public:
  // Room for every segment of a full face table (1000 faces, 5 segments each)
  // at under a third full.
  static constexpr uint32_t kSlotBits = 14;
  static constexpr uint32_t kSlots = 1u << kSlotBits;

  // Empties the set (in constant time).
  void clear() {
    if (++stamp_ == 0) {
      stamps_.fill(0);
      stamp_ = 1;
    }
  }
  // True when the segment between vertex records a and b (1..1000, in either
  // order) was not in the set; it is then added.
  bool insert(int16_t a, int16_t b) {
    const uint32_t lo = uint32_t(a < b ? a : b), hi = uint32_t(a < b ? b : a);
    const uint32_t key = lo << 10 | hi;
    for (uint32_t slot = (key * 2654435761u) >> (32 - kSlotBits);; slot = (slot + 1) & (kSlots - 1)) {
      if (stamps_[slot] != stamp_) {
        stamps_[slot] = stamp_;
        keys_[slot] = key;
        return true;
      }
      if (keys_[slot] == key) return false;
    }
  }

 private:
  std::array<uint32_t, kSlots> keys_{};
  std::array<uint32_t, kSlots> stamps_{};
  uint32_t stamp_ = 0;
};

}  // namespace grani
