// icongen: one square icon from a program's own picture - a rectangle of a
// playback shot (a palette PNG of colour numbers) scaled to SIZE x SIZE by
// area averaging, as an RGB PNG. The rectangle need not be square: a part of
// the 640 x 350 mode, whose pixels the display shows taller than wide, is
// given in mode pixels and comes out as the display shows it.
// usage: icongen SHOT.png X Y W H SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/headless/palette_png.h"

namespace {

// The share of source pixel `s` (0..length-1) in each of `size` output
// pixels along one axis, as (output, source, weight) triples.
struct Share {
  int out, src;
  double weight;
};

std::vector<Share> Shares(int length, int size) {
  std::vector<Share> shares;
  const double step = double(length) / size;
  for (int o = 0; o < size; ++o) {
    const double from = o * step, to = (o + 1) * step;
    for (int s = int(from); s < length && s < to; ++s) {
      const double w = std::min<double>(s + 1, to) - std::max<double>(s, from);
      if (w > 0) shares.push_back({o, s, w / step});
    }
  }
  return shares;
}

int Number(const char* text) { return std::atoi(text); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: icongen SHOT.png X Y W H SIZE OUT.png\n");
    return 2;
  }
  std::string error;
  const auto shot = grani::ReadPalettePng(argv[1], &error);
  if (!shot) {
    std::fprintf(stderr, "icongen: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const int x0 = Number(argv[2]), y0 = Number(argv[3]), w = Number(argv[4]), h = Number(argv[5]);
  const int size = Number(argv[6]);
  if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > shot->width || y0 + h > shot->height || size <= 0) {
    std::fprintf(stderr, "icongen: the rectangle or the size does not fit %s\n", argv[1]);
    return 2;
  }
  std::vector<double> rgb(size_t(size) * size_t(size) * 3, 0.0);
  const std::vector<Share> across = Shares(w, size), down = Shares(h, size);
  for (const Share& r : down)
    for (const Share& c : across) {
      const uint8_t index = shot->At(x0 + c.src, y0 + r.src);
      const grani::Rgb colour = index < shot->palette.size() ? shot->palette[index] : grani::Rgb{0, 0, 0};
      double* px = &rgb[(size_t(r.out) * size_t(size) + size_t(c.out)) * 3];
      const double wgt = r.weight * c.weight;
      px[0] += wgt * colour.r;
      px[1] += wgt * colour.g;
      px[2] += wgt * colour.b;
    }
  std::vector<png_byte> bytes(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) bytes[i] = png_byte(std::min(255.0, rgb[i] + 0.5));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(size);
  image.height = png_uint_32(size);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, argv[7], 0, bytes.data(), 0, nullptr)) {
    std::fprintf(stderr, "icongen: cannot write %s: %s\n", argv[7], image.message);
    return 1;
  }
  return 0;
}
