// window_shot: saves what an X display shows as an RGB PNG, for looking at a
// program in its real window by hand (under Xvfb, with xdotool driving it).
//
//   window_shot OUT.png [TITLE]   the window titled TITLE (or of that id), else the whole screen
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
#include <optional>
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

// A window that reaches past the screen's edge cannot be read by itself: its
// part on the screen is taken from the screen, the rest left black.
std::optional<grani::e2e::RgbImage> FromScreen(grani::e2e::XDisplay& display, grani::e2e::XDisplay::Window window) {
  const auto g = display.GetGeometry(window);
  Display* x = XOpenDisplay(std::getenv("DISPLAY"));
  if (!g || !x) return std::nullopt;
  const auto screen = display.Capture(DefaultRootWindow(x));
  XCloseDisplay(x);
  if (!screen) return std::nullopt;
  grani::e2e::RgbImage out;
  out.width = g->width;
  out.height = g->height;
  out.rgb.assign(size_t(out.width) * size_t(out.height) * 3, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x1 = 0; x1 < out.width; ++x1) {
      const int sx = g->x + x1, sy = g->y + y;
      if (sx < 0 || sy < 0 || sx >= screen->width || sy >= screen->height) continue;
      for (int c = 0; c < 3; ++c)
        out.rgb[(size_t(y) * size_t(out.width) + size_t(x1)) * 3 + size_t(c)] =
            screen->rgb[(size_t(sy) * size_t(screen->width) + size_t(sx)) * 3 + size_t(c)];
    }
  return out;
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
    // A number is a window id (as `xdotool search` prints it): under a window
    // manager the program's window is not a child of the root.
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[2], &end, 0);
    const auto found = *end == 0 && id != 0 ? std::optional<grani::e2e::XDisplay::Window>(id) : display->FindWindow(argv[2]);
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
  std::optional<grani::e2e::RgbImage> image = display->Capture(window);
  if (!image && argc == 3) image = FromScreen(*display, window);
  if (image && modeHeight) {
    const std::vector<uint8_t> colours = grani::e2e::PictureAsColours(*image, modeHeight);
    const std::string failed = grani::WritePalettePng(argv[1], 640, modeHeight, colours.data());
    if (failed.empty()) return 0;
    std::fprintf(stderr, "window_shot: cannot write %s: %s\n", argv[1], failed.c_str());
    return 1;
  }
  if (!image || !WritePng(argv[1], *image)) {
    std::fprintf(stderr, "window_shot: could not read or write the picture\n");
    return 1;
  }
  return 0;
}
