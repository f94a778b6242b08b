// Row mixes and the mixing of rows (see row_blend.h). On x86-64 (and in
// WebAssembly, whose 128-bit SIMD takes the same code) the mix runs four
// pixels at a time in 16-bit lanes (SSE2, which every x86-64 has): the
// write into the window's pixels, not the arithmetic, sets the pace.
#include "backends/common/row_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || (defined(__wasm_simd128__) && defined(__SSE2__))
#include <emmintrin.h>
#define GRANI_SSE2 1
#endif

namespace grani::common {

std::vector<RowMix> RowMixes(int modeRows, int outRows) {
  std::vector<RowMix> mixes(size_t(std::max(outRows, 0)));
  if (modeRows <= 0 || outRows <= 0) return mixes;
  const int factor = std::max(1, outRows / modeRows);
  const int scaled = modeRows * factor;  // rows after the whole-factor step
  for (int y = 0; y < outRows; ++y) {
    // The centre of output row y, in rows of the scaled picture.
    const double at = (y + 0.5) * scaled / outRows - 0.5;
    int r0 = int(std::floor(at));
    double frac = at - r0;
    if (r0 < 0) r0 = 0, frac = 0;
    if (r0 >= scaled - 1) r0 = scaled - 1, frac = 0;
    RowMix& m = mixes[size_t(y)];
    m.a = int16_t(r0 / factor);
    m.b = int16_t(std::min(r0 + 1, scaled - 1) / factor);
    const int weight = int(std::lround(frac * 256));
    if (m.a == m.b || weight == 0) {
      m.b = m.a;
    } else if (weight >= 256) {
      m.a = m.b;
    } else {
      m.weight = uint16_t(weight);
    }
  }
  return mixes;
}

OutputRows OutputRowsOf(const std::vector<RowMix>& mixes, int firstModeRow, int lastModeRow) {
  const int rows = int(mixes.size());
  int first = 0;
  while (first < rows && mixes[size_t(first)].b < firstModeRow) ++first;
  int last = rows - 1;
  while (last > first && mixes[size_t(last)].a > lastModeRow) --last;
  return {first, last};
}

namespace {

inline uint32_t MixPixel(uint32_t a, uint32_t b, uint32_t wb) {
  const uint32_t wa = 256 - wb;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = (((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb + 128) >> 8;
    out |= c << shift;
  }
  return out;
}

void Repeat(const uint32_t* row, uint32_t* out, int width, int hscale) {
  for (int x = 0; x < width; ++x)
    for (int k = 0; k < hscale; ++k) out[x * hscale + k] = row[x];
}

// MixPixel two channels at a time, each in a 16-bit lane of a 32-bit word:
// a channel's sum (at most 255 * 256 + 128) never reaches the lane above.
inline uint32_t MixPixelPairs(uint32_t a, uint32_t b, uint32_t wb) {
  constexpr uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00800080u;
  const uint32_t wa = 256 - wb;
  const uint32_t low = (((a & kLanes) * wa + (b & kLanes) * wb + kHalf) >> 8) & kLanes;
  const uint32_t high = ((a >> 8 & kLanes) * wa + (b >> 8 & kLanes) * wb + kHalf) & ~kLanes;
  return low | high;
}

void MixRowPairs(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int width, int hscale) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = MixPixelPairs(a[x], b[x], weight);
    for (int k = 0; k < hscale; ++k) out[x * hscale + k] = p;
  }
}

}  // namespace

void MixRowPlain(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int width, int hscale) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = weight ? MixPixel(a[x], b[x], weight) : a[x];
    for (int k = 0; k < hscale; ++k) out[x * hscale + k] = p;
  }
}

void MixRow(const uint32_t* a, const uint32_t* b, uint16_t weight, uint32_t* out, int width, int hscale) {
#if GRANI_SSE2
  if (hscale == 1 || hscale == 2) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(int16_t(weight));
    const __m128i wa = _mm_set1_epi16(int16_t(256 - weight));
    const __m128i half = _mm_set1_epi16(128);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
      if (weight) {
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const auto mix = [&](__m128i pa, __m128i pb) {
          const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(pa, wa), _mm_mullo_epi16(pb, wb));
          return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        };
        p = _mm_packus_epi16(mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero)),
                             mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero)));
      }
      if (hscale == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), p);
      } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(p, p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(p, p));
      }
    }
    if (x < width) MixRowPlain(a + x, b + x, weight, out + x * hscale, width - x, hscale);
    return;
  }
#endif
  if (!weight) return Repeat(a, out, width, hscale);
  MixRowPairs(a, b, weight, out, width, hscale);
}

}  // namespace grani::common
