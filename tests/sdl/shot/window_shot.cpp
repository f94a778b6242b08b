// window_shot: saves what an X display shows as an RGB PNG, for looking at a
// program in its real window by hand (under Xvfb, with xdotool driving it).
//
//   window_shot OUT.png [TITLE]   the window titled TITLE, else the whole screen
//   window_shot --mode H OUT.png TITLE   the window's picture as the program's
//                                  640 x H colour numbers (a palette PNG, as playback's shots)
//   window_shot --close TITLE     asks the window to close, as its close button does
//
// The display is $DISPLAY. The mouse cursor is in the picture, since the
// window draws its own. Exit status 1 when the window or display is missing.
#include <X11/Xlib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/headless/palette_png.h"
#include "tests/sdl/e2e/window_compare.h"
#include "tests/sdl/e2e/x_display.h"

namespace {

bool WritePng(const char* file, const grani::e2e::RgbImage& image) {
  FILE* out = std::fopen(file, "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.rgb.data() + size_t(y) * size_t(image.width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int modeHeight = 0;
  if (argc >= 3 && std::string(argv[1]) == "--mode") {
    modeHeight = std::atoi(argv[2]);
    argv += 2;
    argc -= 2;
    if (modeHeight != 350 && modeHeight != 480) argc = 0;
  }
  if (argc < 2 || argc > 3 || (std::string(argv[1]) == "--close" && argc != 3)) {
    std::fprintf(stderr, "usage: window_shot OUT.png [WINDOW-TITLE] | window_shot --close WINDOW-TITLE\n");
    return 2;
  }
  const char* name = std::getenv("DISPLAY");
  std::string error;
  auto display = grani::e2e::XDisplay::Open(name ? name : "", error);
  if (!display) {
    std::fprintf(stderr, "window_shot: %s\n", error.c_str());
    return 1;
  }
  grani::e2e::XDisplay::Window window = 0;
  if (argc == 3) {
    const auto found = display->FindWindow(argv[2]);
    if (!found) {
      std::fprintf(stderr, "window_shot: no window titled %s\n", argv[2]);
      return 1;
    }
    window = *found;
    if (std::string(argv[1]) == "--close") {
      display->RequestClose(window);
      return 0;
    }
  } else {
    Display* root = XOpenDisplay(name);
    if (!root) return 1;
    window = DefaultRootWindow(root);
    XCloseDisplay(root);
  }
  const auto image = display->Capture(window);
  if (image && modeHeight) {
    const std::vector<uint8_t> colours = grani::e2e::PictureAsColours(*image, modeHeight);
    const std::string failed = grani::WritePalettePng(argv[1], 640, modeHeight, colours.data());
    if (failed.empty()) return 0;
    std::fprintf(stderr, "window_shot: %s\n", failed.c_str());
    return 1;
  }
  if (!image || !WritePng(argv[1], *image)) {
    std::fprintf(stderr, "window_shot: could not read or write the picture\n");
    return 1;
  }
  return 0;
}
