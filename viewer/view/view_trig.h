// The viewer's sine and cosine tables, one entry per whole degree -360..359,
// taken from the heap at start-up so that rendering never calls the maths
// library, and the plane rotation built on them.
#pragma once

#include <cstdint>

#include "toolkit/helpers.h"
#include "toolkit/table.h"

namespace grani {

class Heap;

class ViewTrig {
 public:
  using Table = IndexedTable<double, -360, 359>;
  // What the two tables cost on the heap.
  static constexpr uint64_t kTableBytes = Table::kSize * sizeof(double);

  // Builds both tables, charging them to the heap. False (nothing charged)
  // when the heap cannot give both.
  bool Build(Heap& heap);
  // Gives both tables back to the heap; does nothing when they are not held.
  void Release(Heap& heap);
  bool Built() const { return built_; }

  // The entry for angle rem 360 (the truncating remainder, -359..359).
  double TableSin(int32_t angle) const { return sin_[angle % 360]; }
  double TableCos(int32_t angle) const { return cos_[angle % 360]; }

  struct Pair {
    int16_t a;
    int16_t b;
  };
  // a' = round(a cos + b sin), b' = round(b cos - a sin), rounded halves away
  // from zero and kept in 16 bits. Both inputs are taken before either
  // output is stored, so the caller may assign back to the inputs.
  Pair Rotate2D(int32_t angle, int16_t a, int16_t b) const {
    const double s = TableSin(angle);
    const double c = TableCos(angle);
    return {int16_t(RoundAway(a * c + b * s)), int16_t(RoundAway(b * c - a * s))};
  }

 private:
  Table sin_;
  Table cos_;
  bool built_ = false;
};

}  // namespace grani
