// The bad files, and reading text back from a picture with the 8 x 8 font.
#include "tests/bad_input/bad_input_support.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/font8x8.h"

namespace grani::bad_input {

std::string ModelOf(int n, int m) {
  std::string s = std::to_string(n) + " \r\n";
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + " 0 0 \r\n";
  s += std::to_string(m) + " \r\n";
  for (int f = 0; f < m; ++f) s += "7 3 1 1 1 \r\n";
  s += "\r\n";
  for (int f = 0; f < m; ++f) s += "-1 ";
  return s;
}

std::string TenMegabyteModel() {
  std::string s = "3 \r\n0 0 0 \r\n40 0 0 \r\n0 40 0 \r\n1 \r\n7 4 1 2 3 1 \r\n\r\n-1 \r\n";
  const std::string tail = "these words are after the model and are never read \r\n";
  while (s.size() < 10'000'000) s += tail;
  return s;
}

std::string BinaryJunk(size_t size) {
  std::string s = "\xff\x01";
  uint32_t x = 2463534242u;
  while (s.size() < size) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s += char(x & 0xff);
  }
  return s;
}

std::string TenMegabyteHelp() {
  std::string s;
  for (int i = 1; s.size() < 10'000'000; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

namespace {

// The cell's pixels of the colour, as 8 rows of bits (bit 7 leftmost).
std::array<uint8_t, 8> Cell(const Picture& p, int x, int y, int colour) {
  std::array<uint8_t, 8> rows{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (x + c >= 0 && x + c < p.width && y + r >= 0 && y + r < p.height && p.At(x + c, y + r) == colour)
        rows[size_t(r)] |= uint8_t(0x80 >> c);
  return rows;
}

}  // namespace

std::string TextAt(const Picture& picture, int x, int y, int cells, int colour) {
  std::string text;
  for (int i = 0; i < cells; ++i) {
    const auto rows = Cell(picture, x + 8 * i, y, colour);
    if (rows == std::array<uint8_t, 8>{}) {
      text += ' ';
      continue;
    }
    // The glyph that matches exactly; else, where other drawing of the same
    // colour runs through the cell, the largest glyph whose pixels are all
    // there. Printable characters first, so a glyph two codes share reads as
    // the one a text would hold.
    char found = '?';
    int best = 0;
    for (int code = 33; code < 256 + 33; ++code) {
      const uint8_t* glyph = kFont8x8[code % 256];
      if (std::equal(rows.begin(), rows.end(), glyph)) {
        found = char(code % 256);
        break;
      }
      int bits = 0;
      bool inside = true;
      for (size_t r = 0; r < 8 && inside; ++r) {
        inside = (glyph[r] & ~rows[r]) == 0;
        bits += std::popcount(glyph[r]);
      }
      if (inside && bits > best) {
        best = bits;
        found = char(code % 256);
      }
    }
    text += found;
  }
  return text;
}

bool TextDrawn(const Picture& before, const Picture& after, int x, int y, int colour, std::string_view cp866Text) {
  bool changed = false;
  for (size_t i = 0; i < cp866Text.size(); ++i) {
    const uint8_t* glyph = kFont8x8[uint8_t(cp866Text[i])];
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        if (!(glyph[r] & (0x80 >> c))) continue;
        const int px = x + 8 * int(i) + c, py = y + r;
        if (after.At(px, py) != colour) return false;
        if (before.At(px, py) != colour) changed = true;
      }
  }
  return changed;
}

}  // namespace grani::bad_input
