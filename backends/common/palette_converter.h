// Colour numbers to window pixels: the 16 standard colours as ARGB8888,
// converted a row at a time. A window has no palette textures (SDL2 has none),
// so every picture shown passes through here: a whole page at a flip, the
// changed rows otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/palette.h"

namespace grani::common {

// The 16 standard colours, 0xAARRGGBB.
inline constexpr std::array<uint32_t, 16> kPalette = [] {
  std::array<uint32_t, 16> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = 0xFF000000u | uint32_t(grani::kPalette[i].r) << 16 | uint32_t(grani::kPalette[i].g) << 8 |
              grani::kPalette[i].b;
  return argb;
}();

// The same colours with the bytes R, G, B, A in memory, as a canvas's
// ImageData holds them (the web backend).
inline constexpr std::array<uint32_t, 16> kRgbaPalette = [] {
  std::array<uint32_t, 16> rgba{};
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = 0xFF000000u | uint32_t(grani::kPalette[i].b) << 16 | uint32_t(grani::kPalette[i].g) << 8 |
              grani::kPalette[i].r;
  return rgba;
}();

class PaletteConverter {
 public:
  enum class Method : uint8_t {
    Table,  // a table of pixel pairs, any processor
    Ssse3,  // 16 pixels per step by byte shuffles
    Avx2,   // the same, 32 pixels per step
    Avx512,  // the same, 64 pixels per step (AVX-512 BW)
  };
  // The widest way this processor has.
  PaletteConverter();
  // That way (tests and benchmarks); it must be one of Available().
  explicit PaletteConverter(Method method);
  // Every way this processor has, narrowest first.
  static std::vector<Method> Available();
  // The pair table with other colours (kRgbaPalette for a canvas).
  explicit PaletteConverter(const std::array<uint32_t, 16>& colours);

  // Converts `rows` rows of `width` colour numbers (0..15; higher bits are
  // ignored) into ARGB8888. Pitches are in bytes.
  void Convert(const uint8_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int rows) const;

  Method method() const { return method_; }

 private:
  void ConvertRowByTable(const uint8_t* src, uint32_t* dst, int width) const;

  void BuildPairs();

  Method method_ = Method::Table;
  std::array<uint32_t, 16> colours_ = kPalette;
  // Two pixels at a time: entry (a << 4 | b) holds colour a then colour b.
  std::array<uint64_t, 256> pairs_{};
};

}  // namespace grani::common
