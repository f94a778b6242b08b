// The one idiom for the programs' tables: a fixed-size table indexed Lo..Hi
// (1..N for Table1), checking its index in debug and sanitizer builds.
// Indices from files and users are checked where they come in; this check is
// the net under the drawing code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace grani {

template <class T, long Lo, long Hi>
class IndexedTable {
  static_assert(Lo <= Hi);

 public:
  static constexpr long kLow = Lo;
  static constexpr long kHigh = Hi;
  static constexpr std::size_t kSize = std::size_t(Hi - Lo + 1);

  constexpr T& operator[](long i) {
    Check(i);
    return items_[std::size_t(i - Lo)];
  }
  constexpr const T& operator[](long i) const {
    Check(i);
    return items_[std::size_t(i - Lo)];
  }
  static constexpr bool Contains(long i) { return i >= Lo && i <= Hi; }
  constexpr void Fill(const T& value) { items_.fill(value); }
  constexpr T* data() { return items_.data(); }
  constexpr const T* data() const { return items_.data(); }
  friend constexpr bool operator==(const IndexedTable&, const IndexedTable&) = default;

 private:
  static constexpr void Check([[maybe_unused]] long i) {
#if GRANI_CHECK_INDICES
    if (!Contains(i)) {
      std::fprintf(stderr, "table index %ld outside %ld..%ld\n", i, Lo, Hi);
      std::abort();
    }
#endif
  }
  std::array<T, kSize> items_{};
};

template <class T, long N>
using Table1 = IndexedTable<T, 1, N>;

}  // namespace grani
