// The generated 8 x 8 table against the console font file itself: the file
// is parsed here on its own, and a glyph is the first one whose Unicode list
// names the code's character.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/font8x8.h"

namespace grani {
namespace {

struct Psf {
  std::vector<uint8_t> bytes;
  int glyphs = 0;
  // The rows of the first glyph listing `u`, or null.
  const uint8_t* GlyphFor(char32_t u) const {
    size_t pos = 4 + size_t(glyphs) * 8;
    for (int g = 0; g < glyphs; ++g) {
      bool sequence = false;
      for (; pos + 1 < bytes.size(); pos += 2) {
        const unsigned v = bytes[pos] | (bytes[pos + 1] << 8);
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) sequence = true;
        else if (!sequence && v == u) return &bytes[4 + size_t(g) * 8];
      }
      pos += 2;
    }
    return nullptr;
  }
};

Psf LoadFont() {
  Psf psf;
  gzFile f = gzopen(GRANI_TEST_CONSOLE_FONT, "rb");
  if (!f) return psf;
  uint8_t buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) psf.bytes.insert(psf.bytes.end(), buf, buf + n);
  gzclose(f);
  if (psf.bytes.size() > 4 && psf.bytes[0] == 0x36 && psf.bytes[1] == 0x04 && psf.bytes[3] == 8)
    psf.glyphs = (psf.bytes[2] & 1) ? 512 : 256;
  return psf;
}

TEST(Font, CodesShowTheConsoleFontsGlyphs) {
  const Psf psf = LoadFont();
  ASSERT_EQ(psf.glyphs, 512) << "cannot read " << GRANI_TEST_CONSOLE_FONT;
  // Rows: Latin A, Cyrillic Zhe and ya, the smiling face, the up and down
  // arrows, the full block.
  const struct {
    uint8_t code;
    char32_t unicode;
  } cases[] = {{'A', U'A'}, {0x86, U'Ж'}, {0xEF, U'я'}, {1, U'☺'}, {24, U'↑'}, {25, U'↓'}, {0xDB, U'█'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << int(c.code));
    const uint8_t* glyph = psf.GlyphFor(c.unicode);
    ASSERT_NE(glyph, nullptr);
    int setBits = 0;
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(kFont8x8[c.code][r], glyph[r]) << "row " << r;
      setBits += __builtin_popcount(kFont8x8[c.code][r]);
    }
    EXPECT_GT(setBits, 0);
  }
  for (int r = 0; r < 8; ++r) EXPECT_EQ(kFont8x8[0][r], 0) << "code 0 is blank";
  for (int r = 0; r < 8; ++r) EXPECT_EQ(kFont8x8[uint8_t(' ')][r], 0) << "the space is blank";
}

}  // namespace
}  // namespace grani
