// Palette conversion. Sixteen colours fit one 16-byte shuffle table per
// channel, so on x86 sixteen pixels take three byte shuffles and eight
// interleaves; elsewhere a 256-entry table converts two pixels per lookup.
// (Shuffles all run on one port of the processor and limit the speed; AVX2's
// wider ones, tried, were no faster.)
#include "backends/common/palette_converter.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GRANI_X86 1
#endif

namespace grani::common {

namespace {

#if GRANI_X86
struct ChannelTables {
  alignas(16) uint8_t blue[16], green[16], red[16];
  ChannelTables() {
    for (int c = 0; c < 16; ++c) {
      blue[c] = uint8_t(kPalette[c]);
      green[c] = uint8_t(kPalette[c] >> 8);
      red[c] = uint8_t(kPalette[c] >> 16);
    }
  }
};

__attribute__((target("ssse3"))) void ConvertRowsShuffled(const uint8_t* src, int srcPitch, uint32_t* dst,
                                                         int dstPitch, int width, int rows) {
  const ChannelTables t;
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(t.blue));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(t.green));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(t.red));
  const __m128i alpha = _mm_set1_epi8(char(0xFF));
  const __m128i low4 = _mm_set1_epi8(0x0F);
  for (int row = 0; row < rows; ++row) {
    const uint8_t* s = src + std::ptrdiff_t(row) * srcPitch;
    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + std::ptrdiff_t(row) * dstPitch);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
      const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)), low4);
      const __m128i b = _mm_shuffle_epi8(blue, index);
      const __m128i g = _mm_shuffle_epi8(green, index);
      const __m128i r = _mm_shuffle_epi8(red, index);
      const __m128i bgLow = _mm_unpacklo_epi8(b, g);
      const __m128i bgHigh = _mm_unpackhi_epi8(b, g);
      const __m128i raLow = _mm_unpacklo_epi8(r, alpha);
      const __m128i raHigh = _mm_unpackhi_epi8(r, alpha);
      __m128i* out = reinterpret_cast<__m128i*>(d + x);
      _mm_storeu_si128(out + 0, _mm_unpacklo_epi16(bgLow, raLow));
      _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLow, raLow));
      _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
      _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    for (; x < width; ++x) d[x] = kPalette[s[x] & 15];
  }
}
#endif

}  // namespace

std::vector<PaletteConverter::Method> PaletteConverter::Available() {
  std::vector<Method> methods{Method::Table};
#if GRANI_X86
  if (__builtin_cpu_supports("ssse3")) methods.push_back(Method::Ssse3);
#endif
  return methods;
}

PaletteConverter::PaletteConverter() : PaletteConverter(Available().back()) {}

PaletteConverter::PaletteConverter(Method method) : method_(method) {
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) {
      const uint32_t two[2] = {kPalette[a], kPalette[b]};  // in memory order
      std::memcpy(&pairs_[size_t(a << 4 | b)], two, sizeof two);
    }
}

void PaletteConverter::ConvertRowByTable(const uint8_t* src, uint32_t* dst, int width) const {
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    const uint64_t two = pairs_[size_t((src[x] & 15) << 4 | (src[x + 1] & 15))];
    std::memcpy(dst + x, &two, sizeof two);
  }
  if (x < width) dst[x] = kPalette[src[x] & 15];
}

void PaletteConverter::Convert(const uint8_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width,
                               int rows) const {
#if GRANI_X86
  if (method_ == Method::Ssse3) return ConvertRowsShuffled(src, srcPitch, dst, dstPitch, width, rows);
#endif
  for (int row = 0; row < rows; ++row)
    ConvertRowByTable(src + std::ptrdiff_t(row) * srcPitch,
                      reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + std::ptrdiff_t(row) * dstPitch),
                      width);
}

}  // namespace grani::common
