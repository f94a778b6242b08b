// Colour numbers to window pixels: the 16 standard colours as ARGB8888 (the
// format of the streaming texture), converted a row at a time. SDL2 has no
// palette textures, so every picture shown passes through here: a whole page
// at a flip, the changed rows otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace grani::sdl {

// The 16 standard colours, 0xAARRGGBB.
inline constexpr std::array<uint32_t, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

class PaletteConverter {
 public:
  enum class Method : uint8_t {
    Table,  // a table of pixel pairs, any processor
    Ssse3,  // 16 pixels per step by byte shuffles
  };
  // The fastest way this processor has.
  PaletteConverter();
  // That way (tests and benchmarks); it must be one of Available().
  explicit PaletteConverter(Method method);
  static std::vector<Method> Available();

  // Converts `rows` rows of `width` colour numbers (0..15; higher bits are
  // ignored) into ARGB8888. Pitches are in bytes.
  void Convert(const uint8_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int rows) const;

  Method method() const { return method_; }

 private:
  void ConvertRowByTable(const uint8_t* src, uint32_t* dst, int width) const;

  Method method_ = Method::Table;
  // Two pixels at a time: entry (a << 4 | b) holds colour a then colour b.
  std::array<uint64_t, 256> pairs_{};
};

}  // namespace grani::sdl
