// The 4:3 row mix (row_blend.h) taken straight from two rows of colour
// numbers to window pixels, with no ARGB rows in between. The sixteen
// colours use only four levels per channel (0, 0x55, 0xAA, 0xFF), so the
// mix of two colours' channels is one of 16 values for a given weight: each
// channel of an output pixel is a lookup of the pair of levels, sixteen or
// thirty-two pixels at a time by byte shuffles. Pixels equal converting both
// rows and mixing them with MixRowPlain.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "backends/common/palette_converter.h"

namespace grani::common {

class IndexedRowMixer {
 public:
  enum class Method : uint8_t {
    Plain,  // converts a pixel pair and mixes it, any processor, any colours
    Ssse3,  // 16 pixels per step by byte shuffles
    Avx2,   // the same, 32 pixels per step
  };
  // The widest way this processor has for these colours (bytes in memory
  // order, as PaletteConverter takes them).
  explicit IndexedRowMixer(const std::array<uint32_t, 16>& colours = kPalette);
  // That way (tests and benchmarks); it must be one of Available(colours).
  IndexedRowMixer(Method method, const std::array<uint32_t, 16>& colours = kPalette);
  // Every way this processor has for these colours, narrowest first. The
  // shuffles need the first three bytes to take at most four levels between
  // them and the fourth to be the same in every colour.
  static std::vector<Method> Available(const std::array<uint32_t, 16>& colours = kPalette);

  // One output row: `width` colour numbers of rows a and b (0..15, higher
  // bits ignored) mixed by `weight` (of b, 0..255), each pixel written
  // `hscale` times side by side.
  void MixRow(const uint8_t* a, const uint8_t* b, uint16_t weight, uint32_t* out, int width, int hscale) const;

  Method method() const { return method_; }

  // The shuffle tables, public for the row loops in the .cpp file.
  struct Tables {
    // Per coded byte: the level number of each colour, shifted up two for
    // row a.
    alignas(16) uint8_t levelA[3][16];
    alignas(16) uint8_t levelB[3][16];
    // Per weight: the mixed value of each pair (level of a << 2 | level of b).
    alignas(16) uint8_t mix[256][16];
    uint8_t fourth;  // the byte every colour has last (alpha)
  };

 private:
  void MixRowConverted(const uint8_t* a, const uint8_t* b, uint16_t weight, uint32_t* out, int width, int hscale) const;

  Method method_ = Method::Plain;
  std::array<uint32_t, 16> colours_;
  Tables tables_{};
};

}  // namespace grani::common
