// The 4:3 step of the 350-row modes: the fast mix held to a plain reference
// blend worked out from its definition (the rows repeated by the whole
// factor, then filtered linearly with pixel centres matched), and the fast
// row mix held to the plain one for every weight; the same for the mix taken
// straight from colour numbers, in every way the processor has.
#include "backends/common/row_blend.h"

#include "backends/common/indexed_row_mix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace grani::common {
namespace {

constexpr int kW = 640, kRows = 350;

std::vector<uint32_t> RandomPicture(int rows) {
  std::mt19937 random(7);
  std::vector<uint32_t> argb(size_t(kW) * rows);
  for (uint32_t& p : argb) p = 0xFF000000u | (random() & 0xFFFFFF);
  return argb;
}

std::vector<uint8_t> RandomIndices(int rows) {
  std::mt19937 random(11);
  std::vector<uint8_t> indices(size_t(kW) * rows);
  for (uint8_t& i : indices) i = uint8_t(random() & 15);
  return indices;
}

std::vector<uint32_t> ToArgb(const std::vector<uint8_t>& indices, const std::array<uint32_t, 16>& colours) {
  std::vector<uint32_t> argb(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) argb[i] = colours[indices[i] & 15];
  return argb;
}

// Channel by channel, in floating point.
uint32_t ReferencePixel(const std::vector<uint32_t>& picture, int x, int y, int outRows) {
  const int factor = std::max(1, outRows / kRows), scaled = kRows * factor;
  const double at = std::clamp((y + 0.5) * scaled / outRows - 0.5, 0.0, double(scaled - 1));
  const int r0 = int(std::floor(at)), r1 = std::min(r0 + 1, scaled - 1);
  const double t = at - r0;
  const uint32_t a = picture[size_t(r0 / factor) * kW + size_t(x)], b = picture[size_t(r1 / factor) * kW + size_t(x)];
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double c = ((a >> shift) & 255) * (1 - t) + ((b >> shift) & 255) * t;
    out |= uint32_t(std::lround(c)) << shift;
  }
  return out;
}

// The largest channel difference of an output row from the reference.
int WorstOff(const std::vector<uint32_t>& picture, const std::vector<uint32_t>& row, int y, int outRows, int scale) {
  int worst = 0;
  for (size_t x = 0; x < row.size(); ++x) {
    const uint32_t want = ReferencePixel(picture, int(x) / scale, y, outRows), got = row[x];
    for (int shift = 0; shift < 32; shift += 8)
      worst = std::max(worst, std::abs(int((got >> shift) & 255) - int((want >> shift) & 255)));
  }
  return worst;
}

TEST(RowBlend, MixedPictureMatchesThePlainBlendAtEveryScale) {
  const std::vector<uint32_t> picture = RandomPicture(kRows);
  const std::vector<uint8_t> indices = RandomIndices(kRows);
  const std::vector<uint32_t> indexed = ToArgb(indices, kPalette);
  const IndexedRowMixer mixer;
  for (const int scale : {1, 2, 3}) {
    const int outW = kW * scale, outRows = 480 * scale;
    const std::vector<RowMix> mixes = RowMixes(kRows, outRows);
    ASSERT_EQ(mixes.size(), size_t(outRows));
    std::vector<uint32_t> row(static_cast<size_t>(outW));
    int worst = 0;
    for (int y = 0; y < outRows; ++y) {
      const RowMix& m = mixes[size_t(y)];
      // At most two neighbouring rows, going down the picture: the presenter
      // finds the output rows of a changed row by that.
      ASSERT_TRUE(m.b == m.a || m.b == m.a + 1) << y;
      if (y > 0) {
        ASSERT_GE(m.a, mixes[size_t(y - 1)].a) << y;
      }
      MixRow(&picture[size_t(m.a) * kW], &picture[size_t(m.b) * kW], m.weight, row.data(), kW, scale);
      worst = std::max(worst, WorstOff(picture, row, y, outRows, scale));
      mixer.MixRow(&indices[size_t(m.a) * kW], &indices[size_t(m.b) * kW], m.weight, row.data(), kW, scale);
      worst = std::max(worst, WorstOff(indexed, row, y, outRows, scale));
    }
    // Weights in 256ths: a channel is off by one at most.
    EXPECT_LE(worst, 1) << "scale " << scale;
  }
}

TEST(RowBlend, RowsFirstAndLastComeUnmixed) {
  for (const int outRows : {480, 960}) {
    const std::vector<RowMix> mixes = RowMixes(kRows, outRows);
    EXPECT_EQ(mixes.front(), (RowMix{0, 0, 0}));
    EXPECT_EQ(mixes.back(), (RowMix{kRows - 1, kRows - 1, 0}));
  }
}

// The run a presenter redraws holds every output row that takes a changed
// mode row, and between its ends only such rows.
TEST(RowBlend, OutputRowsOfAChangeAreExactlyTheRowsThatTakeIt) {
  for (const int outRows : {480, 960, 1440}) {
    const std::vector<common::RowMix> mixes = common::RowMixes(350, outRows);
    for (const auto& [first, last] : {std::pair{0, 0}, {0, 349}, {349, 349}, {10, 10}, {100, 180}, {200, 201}}) {
      const auto takes = [&](int y) {
        const common::RowMix& m = mixes[size_t(y)];
        return (m.a >= first && m.a <= last) || (m.b >= first && m.b <= last && m.weight != 0);
      };
      const common::OutputRows run = common::OutputRowsOf(mixes, first, last);
      SCOPED_TRACE(std::to_string(outRows) + " rows, change " + std::to_string(first) + ".." + std::to_string(last));
      for (int y = 0; y < outRows; ++y)
        EXPECT_EQ(takes(y), y >= run.first && y <= run.last) << "output row " << y;
    }
  }
}

TEST(RowBlend, FastMixEqualsThePlainOneForEveryWeight) {
  const std::vector<uint32_t> picture = RandomPicture(2);
  constexpr int width = 13;  // a tail after the four-pixel steps
  for (const int hscale : {1, 2, 3}) {
    std::vector<uint32_t> fast(size_t(width * hscale)), plain(fast.size());
    for (int weight = 0; weight < 256; ++weight) {
      MixRow(&picture[0], &picture[kW], uint16_t(weight), fast.data(), width, hscale);
      MixRowPlain(&picture[0], &picture[kW], uint16_t(weight), plain.data(), width, hscale);
      ASSERT_EQ(fast, plain) << "weight " << weight << " scale " << hscale;
    }
  }
}

// Every pair of colours side by side, then a tail past the widest step whose
// numbers carry higher bits, which are ignored.
TEST(RowBlend, IndexedMixEqualsConvertingAndMixingForEveryWay) {
  constexpr int width = 256 + 13;
  uint8_t a[width], b[width];
  for (int i = 0; i < width; ++i) {
    a[i] = uint8_t(i < 256 ? i >> 4 : 0xF0 | (i * 5 & 15));
    b[i] = uint8_t(i < 256 ? i & 15 : 0x30 | (i * 3 & 15));
  }
  // Colours of other levels, or an alpha that differs, take the plain way.
  std::array<uint32_t, 16> manyLevels = kPalette, twoAlphas = kPalette;
  manyLevels[3] = 0xFF123456u;
  twoAlphas[5] &= 0x00FFFFFFu;
  struct Case {
    const char* name;
    std::array<uint32_t, 16> colours;
    bool shuffled;  // when the processor has SSSE3
  };
  const bool ssse3 = __builtin_cpu_supports("ssse3");
  for (const auto& [name, colours, shuffled] : {Case{"ARGB", kPalette, true}, Case{"RGBA", kRgbaPalette, true},
                                                Case{"many levels", manyLevels, false},
                                                Case{"two alphas", twoAlphas, false}}) {
    SCOPED_TRACE(name);
    const std::vector<IndexedRowMixer::Method> methods = IndexedRowMixer::Available(colours);
    EXPECT_EQ(methods.size() > 1, shuffled && ssse3);
    uint32_t pa[width], pb[width];
    for (int i = 0; i < width; ++i) pa[i] = colours[a[i] & 15], pb[i] = colours[b[i] & 15];
    for (const IndexedRowMixer::Method method : methods) {
      const IndexedRowMixer mixer(method, colours);
      for (const int hscale : {1, 2, 3}) {
        std::vector<uint32_t> fast(size_t(width * hscale)), plain(fast.size());
        for (int weight = 0; weight < 256; ++weight) {
          mixer.MixRow(a, b, uint16_t(weight), fast.data(), width, hscale);
          MixRowPlain(pa, pb, uint16_t(weight), plain.data(), width, hscale);
          ASSERT_EQ(fast, plain) << "way " << int(method) << " weight " << weight << " scale " << hscale;
        }
      }
    }
  }
}

}  // namespace
}  // namespace grani::common
