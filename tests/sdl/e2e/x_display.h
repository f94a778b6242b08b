// The window tests' own line to the X server: start a private Xvfb, find a
// program's window, give it the keyboard, read its pixels back, ask it to
// close, and tell where the pointer is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/sdl/e2e/child_process.h"

namespace grani::e2e {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// Xvfb on a display number it picks itself (so tests may run side by side),
// with one screen of width x height at 24 bits. Ended with the object.
class XvfbServer {
 public:
  static std::unique_ptr<XvfbServer> Start(int width, int height, std::string& error);
  const std::string& display() const { return display_; }

 private:
  XvfbServer(ChildProcess process, std::string display) : process_(std::move(process)), display_(std::move(display)) {}
  ChildProcess process_;
  std::string display_;
};

class XDisplay {
 public:
  static std::unique_ptr<XDisplay> Open(const std::string& name, std::string& error);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  using Window = unsigned long;
  struct Geometry {
    int x, y, width, height;  // on the screen
  };

  // A viewable top-level window titled `title`.
  std::optional<Window> FindWindow(const std::string& title);
  // The window's title (UTF-8); none when it has none.
  std::optional<std::string> Title(Window window);
  std::optional<Geometry> GetGeometry(Window window);
  // The window's pixels as they are on the screen now.
  std::optional<RgbImage> Capture(Window window);
  void Focus(Window window);
  // What the window manager's close button does: WM_DELETE_WINDOW.
  void RequestClose(Window window);
  // The pointer in the window's coordinates.
  std::optional<std::pair<int, int>> Pointer(Window window);

 private:
  explicit XDisplay(void* display) : display_(display) {}
  void* display_;  // Display*, kept out of this header
};

}  // namespace grani::e2e
