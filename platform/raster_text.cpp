// 8 x 8 text: each glyph row is widened to an 8-byte mask and merged into the
// page with one load and one store, so only the glyph's set pixels change;
// text wholly inside the clip box merges two characters' rows at a time.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/font8x8.h"
#include "platform/raster.h"

namespace grani::raster {

namespace {

// kSpread[bits] has byte i set to 0xFF where bit 7 - i is set: pixel i of a
// glyph row at address i (little-endian load).
constexpr std::array<uint64_t, 256> kSpread = [] {
  std::array<uint64_t, 256> t{};
  for (int bits = 0; bits < 256; ++bits)
    for (int i = 0; i < 8; ++i)
      if (bits & (0x80 >> i)) t[bits] |= uint64_t(0xFF) << (8 * i);
  return t;
}();

// The glyph rows r0..r1 at p, cut to the columns in `columns` (bit 7 the
// leftmost). The caller clips; all 8 bytes of each row lie in the page.
void MergeGlyph(uint8_t* p, int stride, const uint8_t* glyph, int r0, int r1, uint8_t columns, uint64_t fill) {
  for (int r = r0; r <= r1; ++r, p += stride) {
    const uint64_t mask = kSpread[glyph[r] & columns];
    if (!mask) continue;
    uint64_t row;
    std::memcpy(&row, p, 8);
    row = (row & ~mask) | (fill & mask);
    std::memcpy(p, &row, 8);
  }
}

// The same, a pixel at a time, for a glyph at column cx of the rows from
// `row` on that hangs over the page's left or right edge. The caller clips:
// `columns` keeps only pixels inside the page.
void PlotGlyph(uint8_t* row, int stride, int64_t cx, const uint8_t* glyph, int r0, int r1, uint8_t columns,
               uint8_t colour) {
  for (int r = r0; r <= r1; ++r, row += stride) {
    const uint8_t bits = glyph[r] & columns;
    for (int i = 0; i < 8; ++i)
      if (bits & (0x80 >> i)) row[cx + i] = colour;
  }
}

// Text wholly inside the clip box and the page (a status line, a label):
// every glyph row is whole, so characters go two at a time, the masks of
// both glyph rows side by side in one 16-byte merge, with no per-character
// clipping (the clip box lies inside the page). `row` is the text's top-left
// pixel.
typedef uint64_t Masks2 __attribute__((vector_size(16)));
typedef uint64_t Pixels2 __attribute__((vector_size(16), aligned(1), may_alias));
typedef uint64_t Pixels1 __attribute__((aligned(1), may_alias));

void MergeWholeText(uint8_t* row, int stride, std::string_view text, uint64_t fill) {
  const Masks2 fill2 = {fill, fill};
  const size_t count = text.size();
  size_t i = 0;
  for (; i + 2 <= count; i += 2, row += 16) {
    const uint8_t* a = kFont8x8[static_cast<unsigned char>(text[i])];
    const uint8_t* b = kFont8x8[static_cast<unsigned char>(text[i + 1])];
    uint8_t* p = row;
#pragma GCC unroll 8
    for (int r = 0; r < 8; ++r, p += stride) {
      const Masks2 mask = {kSpread[a[r]], kSpread[b[r]]};
      Pixels2& pixels = *reinterpret_cast<Pixels2*>(p);
      const Masks2 was = pixels;
      pixels = was ^ ((was ^ fill2) & mask);
    }
  }
  if (i < count) {
    const uint8_t* a = kFont8x8[static_cast<unsigned char>(text[i])];
    uint8_t* p = row;
    for (int r = 0; r < 8; ++r, p += stride) {
      Pixels1& pixels = *reinterpret_cast<Pixels1*>(p);
      pixels ^= (pixels ^ fill) & kSpread[a[r]];
    }
  }
}

}  // namespace

bool DrawText(const Surface& s, const ClipBox& clip, int64_t x, int64_t y, std::string_view text, uint8_t colour) {
  const int64_t count = int64_t(text.size());
  if (count == 0 || y > clip.y2 || y + 7 < clip.y1 || x > clip.x2 || x + 8 * count - 1 < clip.x1) return false;
  const int r0 = int(std::max<int64_t>(0, clip.y1 - y)), r1 = int(std::min<int64_t>(7, clip.y2 - y));
  // Characters from first to last touch the clip box's columns.
  const int64_t first = std::max<int64_t>(0, (clip.x1 - x) / 8);
  const int64_t last = std::min<int64_t>(count - 1, (clip.x2 - x) / 8);
  const uint64_t fill = uint64_t(colour) * 0x0101010101010101ull;
  if (x >= clip.x1 && x + 8 * count - 1 <= clip.x2 && y >= clip.y1 && y + 7 <= clip.y2) {
    MergeWholeText(s.Row(int(y)) + x, s.width, text, fill);
    return true;
  }
  bool wrote = false;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t cx = x + 8 * i;
    const uint8_t* glyph = kFont8x8[static_cast<unsigned char>(text[size_t(i)])];
    // Columns c with clip.x1 <= cx + c <= clip.x2.
    const int c0 = int(std::max<int64_t>(0, clip.x1 - cx)), c1 = int(std::min<int64_t>(7, clip.x2 - cx));
    const uint8_t columns = uint8_t((0xFF >> c0) & (0xFF << (7 - c1)));
    uint8_t* row = s.Row(int(y + r0));
    if (cx >= 0 && cx + 7 < s.width)
      MergeGlyph(row + cx, s.width, glyph, r0, r1, columns, fill);
    else
      PlotGlyph(row, s.width, cx, glyph, r0, r1, columns, colour);
    wrote = true;
  }
  return wrote;
}

}  // namespace grani::raster
