// Runs of pixels filled or copied inline: the programs' runs are short (a
// face's row, a saved rectangle's row), where a call into the C library per
// row costs more than the bytes. Short runs are written by a few fixed-size
// moves, the last one overlapping the one before; long ones go to the
// library. The caller clips; n > 0 and the two sides of a copy are apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace grani::raster {

// Longer runs than this go to memset / memcpy, which are faster there.
inline constexpr size_t kInlineRunLimit = 256;

namespace detail {
// 16 bytes at any address, allowed to alias anything: one vector load or
// store (GCC and Clang both take this vector type).
typedef uint8_t Bytes16 __attribute__((vector_size(16), aligned(1), may_alias));
inline void Move16(uint8_t* to, const uint8_t* from) {
  *reinterpret_cast<Bytes16*>(to) = *reinterpret_cast<const Bytes16*>(from);
}
// A run of sizeof(Word) to 2 * sizeof(Word) bytes as two overlapping words,
// both read before either is written.
template <typename Word>
inline void MoveEnds(uint8_t* to, const uint8_t* from, size_t n) {
  Word first, last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + n - sizeof last, sizeof last);
  std::memcpy(to, &first, sizeof first);
  std::memcpy(to + n - sizeof last, &last, sizeof last);
}
}  // namespace detail

inline void FillRun(uint8_t* p, size_t n, uint8_t colour) {
  using detail::Bytes16;
  if (n >= 16) {
    if (n > 64) {
      std::memset(p, colour, n);
      return;
    }
    const Bytes16 v = Bytes16{} + colour;
    Bytes16* const first = reinterpret_cast<Bytes16*>(p);
    Bytes16* const last = reinterpret_cast<Bytes16*>(p + n - 16);
    if (n > 32) first[1] = v, last[-1] = v;
    first[0] = v, last[0] = v;
  } else if (n >= 8) {
    const uint64_t v = 0x0101010101010101ull * colour;
    std::memcpy(p, &v, 8);
    std::memcpy(p + n - 8, &v, 8);
  } else if (n >= 4) {
    const uint32_t v = 0x01010101u * colour;
    std::memcpy(p, &v, 4);
    std::memcpy(p + n - 4, &v, 4);
  } else {
    p[0] = colour;
    p[n - 1] = colour;
    p[n / 2] = colour;
  }
}

// Copies `rows` rows of n bytes each, the strides apart. The length decides
// the moves once for the whole rectangle, so each row is only its moves.
inline void CopyRows(uint8_t* to, ptrdiff_t toStride, const uint8_t* from, ptrdiff_t fromStride, size_t n,
                     size_t rows) {
  using detail::Move16;
  using detail::MoveEnds;
  const auto each = [&](auto copy) {
    for (size_t r = 0; r < rows; ++r, to += toStride, from += fromStride) copy(to, from);
  };
  if (n > kInlineRunLimit) {
    each([n](uint8_t* t, const uint8_t* f) { std::memcpy(t, f, n); });
  } else if (n > 64) {
    each([n](uint8_t* t, const uint8_t* f) {
      for (size_t i = 0; i + 16 < n; i += 16) Move16(t + i, f + i);
      Move16(t + n - 16, f + n - 16);
    });
  } else if (n > 32) {
    each([n](uint8_t* t, const uint8_t* f) {
      Move16(t, f), Move16(t + 16, f + 16), Move16(t + n - 32, f + n - 32), Move16(t + n - 16, f + n - 16);
    });
  } else if (n >= 16) {
    each([n](uint8_t* t, const uint8_t* f) { Move16(t, f), Move16(t + n - 16, f + n - 16); });
  } else if (n >= 8) {
    each([n](uint8_t* t, const uint8_t* f) { MoveEnds<uint64_t>(t, f, n); });
  } else if (n >= 4) {
    each([n](uint8_t* t, const uint8_t* f) { MoveEnds<uint32_t>(t, f, n); });
  } else {
    each([n](uint8_t* t, const uint8_t* f) { t[0] = f[0], t[n - 1] = f[n - 1], t[n / 2] = f[n / 2]; });
  }
}

}  // namespace grani::raster
