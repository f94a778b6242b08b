// Palette conversion. Sixteen colours fit one 16-byte shuffle table per
// channel, so on x86 sixteen pixels take three byte shuffles and eight
// interleaves (SSSE3); AVX2 and AVX-512 do the same on 32 and 64 pixels at
// once, each 128-bit lane on its own, and put the lanes back in order at the
// end. The widest the processor has is chosen when the program runs, so one
// build serves every x86-64. Elsewhere a 256-entry table converts two pixels
// per lookup.
#include "backends/common/palette_converter.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GRANI_X86 1
#endif

namespace grani::common {

namespace {

#if GRANI_X86
// Splits kPalette into one 16-byte table per channel, the size a byte shuffle can look up at once.
// There is no alpha table because every kPalette entry has 0xFF there, so the row loops use a
// constant. The members are aligned to 16 because they are read with aligned loads.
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

// The target attribute allows SSSE3 instructions in this function alone, so it may run only where
// the processor has them; Available() does that check. It also finishes the row ends for the two
// wider loops below. Colours come straight from kPalette, not from a converter's colours_.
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
    // Pitches count bytes, so the step to the next row is made on a byte pointer and then cast
    // back. dstPitch therefore has to be a multiple of four to keep the pixels aligned.
    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + std::ptrdiff_t(row) * dstPitch);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
      // The mask is needed for correctness: a byte shuffle writes 0 wherever the index has bit 7
      // set, so 0x83 would lose its colour instead of counting as 3.
      const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)), low4);
      const __m128i b = _mm_shuffle_epi8(blue, index);
      const __m128i g = _mm_shuffle_epi8(green, index);
      const __m128i r = _mm_shuffle_epi8(red, index);
      // Two rounds of interleaving build the pixels. Bytes first pair up as B G and R A, then the
      // 16-bit pairs join as B G R A, which a little-endian uint32_t reads as 0xAARRGGBB. Low
      // halves give pixels 0-7, high halves 8-15.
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
    // The last width % 16 pixels go one by one, so nothing is read or written past the row. With
    // width 20 this loop does pixels 16 to 19.
    for (; x < width; ++x) d[x] = kPalette[s[x] & 15];
  }
}

// 16 colour numbers as 16 ARGB pixels, the way every wider step does it lane
// by lane: out[0..3] hold pixels 0-3, 4-7, 8-11 and 12-15 of each lane.
#define GRANI_SHUFFLE_LANES(Vec, shuffle, and_, unpacklo8, unpackhi8, unpacklo16, unpackhi16) \
  const Vec index = and_(in, low4);                                                          \
  const Vec b = shuffle(blue, index), g = shuffle(green, index), r = shuffle(red, index);   \
  const Vec bgLow = unpacklo8(b, g), bgHigh = unpackhi8(b, g);                               \
  const Vec raLow = unpacklo8(r, alpha), raHigh = unpackhi8(r, alpha);                       \
  const Vec out0 = unpacklo16(bgLow, raLow), out1 = unpackhi16(bgLow, raLow);                \
  const Vec out2 = unpacklo16(bgHigh, raHigh), out3 = unpackhi16(bgHigh, raHigh);

// The same steps on two lanes. AVX2 shuffles and unpacks never cross a 128-bit lane, so each table
// is repeated in both lanes and the results come out with the lanes mixed.
__attribute__((target("avx2"))) void ConvertRowsAvx2(const uint8_t* src, int srcPitch, uint32_t* dst, int dstPitch,
                                                    int width, int rows) {
  const ChannelTables t;
  const __m256i blue = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.blue)));
  const __m256i green = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.green)));
  const __m256i red = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.red)));
  const __m256i alpha = _mm256_set1_epi8(char(0xFF));
  const __m256i low4 = _mm256_set1_epi8(0x0F);
  for (int row = 0; row < rows; ++row) {
    const uint8_t* s = src + std::ptrdiff_t(row) * srcPitch;
    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + std::ptrdiff_t(row) * dstPitch);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
      const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
      GRANI_SHUFFLE_LANES(__m256i, _mm256_shuffle_epi8, _mm256_and_si256, _mm256_unpacklo_epi8, _mm256_unpackhi_epi8,
                          _mm256_unpacklo_epi16, _mm256_unpackhi_epi16)
      // Lane 0 holds pixels 0-15, lane 1 pixels 16-31.
      __m256i* out = reinterpret_cast<__m256i*>(d + x);
      // out0 holds pixels 0-3 and 16-19, out1 holds 4-7 and 20-23. Selector 0x20 joins the two low
      // lanes into pixels 0-7, and 0x31 below joins the high ones into 16-23, which is why that
      // goes to out + 2.
      _mm256_storeu_si256(out + 0, _mm256_permute2x128_si256(out0, out1, 0x20));
      _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(out2, out3, 0x20));
      _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(out0, out1, 0x31));
      _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(out2, out3, 0x31));
    }
    // One row is passed, so the pitches play no part. With width 40 one wide step does 32 pixels
    // and the remaining 8 are finished there.
    if (x < width) ConvertRowsShuffled(s + x, srcPitch, d + x, dstPitch, width - x, 1);
  }
}

// GCC 12's plain broadcast and lane shuffle start from an undefined register
// and warn about it once inlined; the zero-masked forms with every lane kept
// give the same result without the warning.
constexpr __mmask16 kAllLanes16 = 0xFFFF;
// Mask widths follow the element size: the broadcast works on sixteen 32-bit elements, the lane
// shuffle on eight 64-bit ones.
constexpr __mmask8 kAllLanes8 = 0xFF;

// Needs AVX-512 BW besides the foundation set, because the byte shuffle and the byte and word
// unpacks on 512 bits belong to BW.
__attribute__((target("avx512f,avx512bw"))) void ConvertRowsAvx512(const uint8_t* src, int srcPitch, uint32_t* dst,
                                                                  int dstPitch, int width, int rows) {
  const ChannelTables t;
  const __m512i blue = _mm512_maskz_broadcast_i32x4(kAllLanes16, _mm_load_si128(reinterpret_cast<const __m128i*>(t.blue)));
  const __m512i green = _mm512_maskz_broadcast_i32x4(kAllLanes16, _mm_load_si128(reinterpret_cast<const __m128i*>(t.green)));
  const __m512i red = _mm512_maskz_broadcast_i32x4(kAllLanes16, _mm_load_si128(reinterpret_cast<const __m128i*>(t.red)));
  const __m512i alpha = _mm512_set1_epi8(char(0xFF));
  const __m512i low4 = _mm512_set1_epi8(0x0F);
  for (int row = 0; row < rows; ++row) {
    const uint8_t* s = src + std::ptrdiff_t(row) * srcPitch;
    uint32_t* d = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + std::ptrdiff_t(row) * dstPitch);
    int x = 0;
    for (; x + 64 <= width; x += 64) {
      const __m512i in = _mm512_loadu_si512(s + x);
      GRANI_SHUFFLE_LANES(__m512i, _mm512_shuffle_epi8, _mm512_and_si512, _mm512_unpacklo_epi8, _mm512_unpackhi_epi8,
                          _mm512_unpacklo_epi16, _mm512_unpackhi_epi16)
      // Lane k of outN holds pixels 16k + 4N .. 16k + 4N + 3: a 4 x 4
      // transpose of lanes puts pixels 16k .. 16k + 15 in output k.
      const __m512i low01 = _mm512_maskz_shuffle_i64x2(kAllLanes8, out0, out1, 0x44), low23 = _mm512_maskz_shuffle_i64x2(kAllLanes8, out2, out3, 0x44);
      // 0x44 takes lanes 0 and 1 of each operand, 0xEE lanes 2 and 3. So low01 holds pixels 0-3,
      // 16-19, 4-7, 20-23, and high01 the same plus 32.
      const __m512i high01 = _mm512_maskz_shuffle_i64x2(kAllLanes8, out0, out1, 0xEE), high23 = _mm512_maskz_shuffle_i64x2(kAllLanes8, out2, out3, 0xEE);
      // 0x88 takes lanes 0 and 2 of each operand, here pixels 0-3, 4-7, 8-11, 12-15; 0xDD takes
      // lanes 1 and 3, giving 16-31.
      _mm512_storeu_si512(d + x, _mm512_maskz_shuffle_i64x2(kAllLanes8, low01, low23, 0x88));
      _mm512_storeu_si512(d + x + 16, _mm512_maskz_shuffle_i64x2(kAllLanes8, low01, low23, 0xDD));
      _mm512_storeu_si512(d + x + 32, _mm512_maskz_shuffle_i64x2(kAllLanes8, high01, high23, 0x88));
      _mm512_storeu_si512(d + x + 48, _mm512_maskz_shuffle_i64x2(kAllLanes8, high01, high23, 0xDD));
    }
    if (x < width) ConvertRowsShuffled(s + x, srcPitch, d + x, dstPitch, width - x, 1);
  }
}
#undef GRANI_SHUFFLE_LANES
#endif

}  // namespace

std::vector<PaletteConverter::Method> PaletteConverter::Available() {
  // Table goes in unconditionally, so the list is never empty and back() in the default
  // constructor is valid. The order matters too, since the last entry is the one chosen.
  std::vector<Method> methods{Method::Table};
#if GRANI_X86
  if (__builtin_cpu_supports("ssse3")) methods.push_back(Method::Ssse3);
  if (__builtin_cpu_supports("avx2")) methods.push_back(Method::Avx2);
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) methods.push_back(Method::Avx512);
#endif
  return methods;
}

PaletteConverter::PaletteConverter() : PaletteConverter(Available().back()) {}

// The method is taken without a check. colours_ keeps its default of kPalette, the same colours
// the shuffle loops use.
PaletteConverter::PaletteConverter(Method method) : method_(method) { BuildPairs(); }

// method_ stays at Table here: the shuffle loops read kPalette directly and would ignore these
// colours.
PaletteConverter::PaletteConverter(const std::array<uint32_t, 16>& colours) : colours_(colours) { BuildPairs(); }

void PaletteConverter::BuildPairs() {
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) {
      // Copying the pair as bytes puts colour a at the lower address whatever the byte order. For
      // a = 1 and b = 2 the entry is 0x12.
      const uint32_t two[2] = {colours_[size_t(a)], colours_[size_t(b)]};  // in memory order
      std::memcpy(&pairs_[size_t(a << 4 | b)], two, sizeof two);
    }
}

// The copy is by memcpy because dst + x is only sure to be aligned for a 32-bit pixel, not for the
// 64-bit pair.
void PaletteConverter::ConvertRowByTable(const uint8_t* src, uint32_t* dst, int width) const {
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    const uint64_t two = pairs_[size_t((src[x] & 15) << 4 | (src[x + 1] & 15))];
    std::memcpy(dst + x, &two, sizeof two);
  }
  // An odd width leaves one pixel without a partner: width 5 takes two pair lookups, then this
  // single one.
  if (x < width) dst[x] = colours_[src[x] & 15];
}

void PaletteConverter::Convert(const uint8_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width,
                               int rows) const {
#if GRANI_X86
  // Each shuffle method converts all rows and returns; only Table leaves the switch and reaches
  // the row loop below.
  switch (method_) {
    case Method::Ssse3: return ConvertRowsShuffled(src, srcPitch, dst, dstPitch, width, rows);
    case Method::Avx2: return ConvertRowsAvx2(src, srcPitch, dst, dstPitch, width, rows);
    case Method::Avx512: return ConvertRowsAvx512(src, srcPitch, dst, dstPitch, width, rows);
    case Method::Table: break;
  }
#endif
  for (int row = 0; row < rows; ++row)
    ConvertRowByTable(src + std::ptrdiff_t(row) * srcPitch,
                      reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + std::ptrdiff_t(row) * dstPitch),
                      width);
}

}  // namespace grani::common
