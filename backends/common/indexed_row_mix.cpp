// Mixing rows of colour numbers into window pixels (see indexed_row_mix.h).
// Per output channel three shuffles: row a's colour numbers to its level
// (times four), row b's to its level, and the pair - the two OR-ed - to the
// mixed value of this row's weight. The three channels and the constant
// fourth byte are then interleaved into pixels as the palette conversion
// does it. The widest the processor has is chosen when the program runs.
#include "backends/common/indexed_row_mix.h"

#include <algorithm>

#include "backends/common/row_blend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define GRANI_X86 1
#endif

namespace grani::common {

namespace {

// The levels the first three bytes of the colours take, at most four, or
// none when there are more or the fourth byte differs between colours.
std::vector<uint8_t> SharedLevels(const std::array<uint32_t, 16>& colours) {
  std::vector<uint8_t> levels;
  for (const uint32_t c : colours) {
    if ((c >> 24) != (colours[0] >> 24)) return {};
    for (int byte = 0; byte < 3; ++byte) {
      const uint8_t v = uint8_t(c >> (8 * byte));
      if (std::find(levels.begin(), levels.end(), v) == levels.end()) levels.push_back(v);
    }
  }
  if (levels.size() > 4) return {};
  return levels;
}

#if GRANI_X86
// Repeats each of four pixels twice: 0 0 1 1 and 2 2 3 3.
#define GRANI_DOUBLE(unpacklo32, unpackhi32, v) unpacklo32(v, v), unpackhi32(v, v)

// The channels of `n` pixels of rows a (ia) and b (ib) in this row's mix:
// out0..out3 hold pixels 0-3, 4-7, 8-11 and 12-15 of each 128-bit lane.
#define GRANI_MIX_LANES(Vec, shuffle, or_, unpacklo8, unpackhi8, unpacklo16, unpackhi16)                   \
  const Vec c0 = shuffle(mix, or_(shuffle(levelA0, ia), shuffle(levelB0, ib)));                             \
  const Vec c1 = shuffle(mix, or_(shuffle(levelA1, ia), shuffle(levelB1, ib)));                             \
  const Vec c2 = shuffle(mix, or_(shuffle(levelA2, ia), shuffle(levelB2, ib)));                             \
  const Vec low01 = unpacklo8(c0, c1), high01 = unpackhi8(c0, c1);                                          \
  const Vec low23 = unpacklo8(c2, fourth), high23 = unpackhi8(c2, fourth);                                  \
  const Vec out0 = unpacklo16(low01, low23), out1 = unpackhi16(low01, low23);                               \
  const Vec out2 = unpacklo16(high01, high23), out3 = unpackhi16(high01, high23);

__attribute__((target("ssse3"))) void MixRowSsse3(const IndexedRowMixer::Tables& t, const uint8_t* a,
                                                  const uint8_t* b, uint16_t weight, uint32_t* out, int width,
                                                  int hscale) {
  const auto load = [](const uint8_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i levelA0 = load(t.levelA[0]), levelA1 = load(t.levelA[1]), levelA2 = load(t.levelA[2]);
  const __m128i levelB0 = load(t.levelB[0]), levelB1 = load(t.levelB[1]), levelB2 = load(t.levelB[2]);
  const __m128i mix = load(t.mix[weight]);
  const __m128i fourth = _mm_set1_epi8(char(t.fourth));
  const __m128i low4 = _mm_set1_epi8(0x0F);
  for (int x = 0; x < width; x += 16) {
    const __m128i ia = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)), low4);
    const __m128i ib = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)), low4);
    GRANI_MIX_LANES(__m128i, _mm_shuffle_epi8, _mm_or_si128, _mm_unpacklo_epi8, _mm_unpackhi_epi8,
                    _mm_unpacklo_epi16, _mm_unpackhi_epi16)
    const __m128i pixels[4] = {out0, out1, out2, out3};
    __m128i* d = reinterpret_cast<__m128i*>(out + x * hscale);
    for (int k = 0; k < 4; ++k) {
      if (hscale == 1) {
        _mm_storeu_si128(d + k, pixels[k]);
      } else {
        const __m128i twice[2] = {GRANI_DOUBLE(_mm_unpacklo_epi32, _mm_unpackhi_epi32, pixels[k])};
        _mm_storeu_si128(d + 2 * k, twice[0]);
        _mm_storeu_si128(d + 2 * k + 1, twice[1]);
      }
    }
  }
}

// A 16-byte table in both lanes.
__attribute__((target("avx2"))) inline __m256i BothLanes(const uint8_t* table) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
}

__attribute__((target("avx2"))) void MixRowAvx2(const IndexedRowMixer::Tables& t, const uint8_t* a, const uint8_t* b,
                                                uint16_t weight, uint32_t* out, int width, int hscale) {
  const auto load = BothLanes;
  const __m256i levelA0 = load(t.levelA[0]), levelA1 = load(t.levelA[1]), levelA2 = load(t.levelA[2]);
  const __m256i levelB0 = load(t.levelB[0]), levelB1 = load(t.levelB[1]), levelB2 = load(t.levelB[2]);
  const __m256i mix = load(t.mix[weight]);
  const __m256i fourth = _mm256_set1_epi8(char(t.fourth));
  const __m256i low4 = _mm256_set1_epi8(0x0F);
  for (int x = 0; x < width; x += 32) {
    const __m256i ia = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x)), low4);
    const __m256i ib = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x)), low4);
    GRANI_MIX_LANES(__m256i, _mm256_shuffle_epi8, _mm256_or_si256, _mm256_unpacklo_epi8, _mm256_unpackhi_epi8,
                    _mm256_unpacklo_epi16, _mm256_unpackhi_epi16)
    // Lane 0 holds pixels 0-15, lane 1 pixels 16-31.
    __m256i* d = reinterpret_cast<__m256i*>(out + x * hscale);
    if (hscale == 1) {
      _mm256_storeu_si256(d + 0, _mm256_permute2x128_si256(out0, out1, 0x20));
      _mm256_storeu_si256(d + 1, _mm256_permute2x128_si256(out2, out3, 0x20));
      _mm256_storeu_si256(d + 2, _mm256_permute2x128_si256(out0, out1, 0x31));
      _mm256_storeu_si256(d + 3, _mm256_permute2x128_si256(out2, out3, 0x31));
    } else {
      const __m256i pixels[4] = {out0, out1, out2, out3};
      for (int k = 0; k < 4; ++k) {
        const __m256i twice[2] = {GRANI_DOUBLE(_mm256_unpacklo_epi32, _mm256_unpackhi_epi32, pixels[k])};
        _mm256_storeu_si256(d + k, _mm256_permute2x128_si256(twice[0], twice[1], 0x20));
        _mm256_storeu_si256(d + 4 + k, _mm256_permute2x128_si256(twice[0], twice[1], 0x31));
      }
    }
  }
}
#undef GRANI_MIX_LANES
#undef GRANI_DOUBLE
#endif

}  // namespace

std::vector<IndexedRowMixer::Method> IndexedRowMixer::Available(const std::array<uint32_t, 16>& colours) {
  std::vector<Method> methods{Method::Plain};
#if GRANI_X86
  if (SharedLevels(colours).empty()) return methods;
  if (__builtin_cpu_supports("ssse3")) methods.push_back(Method::Ssse3);
  if (__builtin_cpu_supports("avx2")) methods.push_back(Method::Avx2);
#else
  (void)colours;
#endif
  return methods;
}

IndexedRowMixer::IndexedRowMixer(const std::array<uint32_t, 16>& colours)
    : IndexedRowMixer(Available(colours).back(), colours) {}

IndexedRowMixer::IndexedRowMixer(Method method, const std::array<uint32_t, 16>& colours)
    : method_(method), colours_(colours) {
  const std::vector<uint8_t> levels = SharedLevels(colours);
  if (levels.empty()) {
    method_ = Method::Plain;
    return;
  }
  const auto levelOf = [&](uint32_t c, int byte) {
    return uint8_t(std::find(levels.begin(), levels.end(), uint8_t(c >> (8 * byte))) - levels.begin());
  };
  for (int byte = 0; byte < 3; ++byte)
    for (size_t i = 0; i < 16; ++i) {
      tables_.levelA[byte][i] = uint8_t(levelOf(colours[i], byte) << 2);
      tables_.levelB[byte][i] = levelOf(colours[i], byte);
    }
  // The same rounding as MixRowPlain's.
  for (uint32_t weight = 0; weight < 256; ++weight)
    for (size_t la = 0; la < levels.size(); ++la)
      for (size_t lb = 0; lb < levels.size(); ++lb)
        tables_.mix[weight][la << 2 | lb] = uint8_t((levels[la] * (256 - weight) + levels[lb] * weight + 128) >> 8);
  tables_.fourth = uint8_t(colours[0] >> 24);
}

void IndexedRowMixer::MixRowConverted(const uint8_t* a, const uint8_t* b, uint16_t weight, uint32_t* out,
                                      int width, int hscale) const {
  // A piece at a time converted, then through the ARGB row mix.
  constexpr int kPiece = 64;
  uint32_t pa[kPiece], pb[kPiece];
  for (int x = 0; x < width; x += kPiece) {
    const int n = std::min(kPiece, width - x);
    for (int i = 0; i < n; ++i) {
      pa[i] = colours_[a[x + i] & 15];
      pb[i] = colours_[b[x + i] & 15];
    }
    common::MixRow(pa, pb, weight, out + x * hscale, n, hscale);
  }
}

void IndexedRowMixer::MixRow(const uint8_t* a, const uint8_t* b, uint16_t weight, uint32_t* out, int width,
                             int hscale) const {
#if GRANI_X86
  if (method_ != Method::Plain) {
    const auto mix = method_ == Method::Avx2 ? MixRowAvx2 : MixRowSsse3;
    const int step = method_ == Method::Avx2 ? 32 : 16;
    const int whole = width / step * step;
    if (hscale <= 2) {
      mix(tables_, a, b, weight, out, whole, hscale);
    } else {
      // Wider scales mix a piece once and repeat its pixels.
      constexpr int kPiece = 128;
      uint32_t once[kPiece];
      for (int x = 0; x < whole; x += kPiece) {
        const int n = std::min(kPiece, whole - x);
        mix(tables_, a + x, b + x, weight, once, n, 1);
        for (int i = 0; i < n; ++i) std::fill_n(out + (x + i) * hscale, hscale, once[i]);
      }
    }
    if (whole < width) MixRowConverted(a + whole, b + whole, weight, out + whole * hscale, width - whole, hscale);
    return;
  }
#endif
  MixRowConverted(a, b, weight, out, width, hscale);
}

}  // namespace grani::common
