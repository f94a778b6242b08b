// Colour numbers to window pixels: the 16 standard colours as ARGB8888 (the
// format of the streaming texture), converted a row at a time. SDL2 has no
// palette textures, so every picture shown passes through here.
#pragma once

#include <array>
#include <cstdint>

namespace grani::sdl {

// The 16 standard colours, 0xAARRGGBB.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

class PaletteConverter {
 public:
  // Picks the fastest way this processor has (byte shuffles where there are
  // any, else a table of pixel pairs); forceTable picks the table (tests).
  explicit PaletteConverter(bool forceTable = false);

  // Converts `rows` rows of `width` colour numbers (0..15; higher bits are
  // ignored) into ARGB8888. Pitches are in bytes.
  void Convert(const uint8_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int rows) const;

  bool UsesShuffles() const { return shuffles_; }

 private:
  void ConvertRowByTable(const uint8_t* src, uint32_t* dst, int width) const;

  bool shuffles_ = false;
  // Two pixels at a time: entry (a << 4 | b) holds colour a then colour b.
  std::array<uint64_t, 256> pairs_{};
};

}  // namespace grani::sdl
