// Text wholly inside the clip box takes a path of its own (two characters a
// merge, no per-character clipping); against the glyphs merged pixel by
// pixel over a scribbled page, for every character code, texts of odd and
// even length, and a text that just fits the clip box against one a pixel
// over it (which takes the clipping path).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/font8x8.h"
#include "platform/graph.h"

namespace grani {
namespace {

struct Case {
  int x, y;
  size_t length;
  int16_t viewX2;  // the viewport's right edge (clipping on)
};

TEST(TextFastPath, WholeTextsMatchAPixelByPixelMerge) {
  std::mt19937 rng(11);
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(char(c));
  const Case cases[] = {{0, 0, 1, 639},   {3, 17, 2, 639},   {5, 100, 79, 639}, {0, 472, 80, 639},
                        {9, 40, 7, 64},   {9, 40, 7, 63},    {1, 300, 33, 639}};
  size_t start = 0;
  for (const Case& c : cases) {
    for (int round = 0; round < 8; ++round, start += c.length) {
      std::string text;
      for (size_t i = 0; i < c.length; ++i) text.push_back(all[(start + i) % all.size()]);
      auto g = std::make_unique<Graph>();
      g->InitGraph();
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) g->PutPixel(x, y, int(rng() % 16));
      std::vector<uint8_t> expected(g->PagePixels(0), g->PagePixels(0) + 640 * 480);
      const int colour = int(rng() % 16);
      for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 8; ++r)
          for (int b = 0; b < 8; ++b) {
            const int px = c.x + 8 * int(i) + b, py = c.y + r;
            if (px <= c.viewX2 && (kFont8x8[uint8_t(text[i])][r] & (0x80 >> b)))
              expected[size_t(py) * 640 + size_t(px)] = uint8_t(colour);
          }
      g->SetViewPort(0, 0, c.viewX2, 479, true);
      g->SetColor(colour);
      g->OutTextXY(c.x, c.y, text);
      ASSERT_EQ(std::vector<uint8_t>(g->PagePixels(0), g->PagePixels(0) + 640 * 480), expected)
          << c.length << " characters at " << c.x << "," << c.y << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace grani
