// The window and its renderer: SDL started for video, one resizable window
// sized by the largest whole scale of 640 x 480 that fits the desktop, and the
// renderer that draws it at the least cost (SDL's software renderer wherever
// GL would run on the processor). Both halves of the window backend draw on
// and read from this.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace grani::sdl {

// The status a program ends with when its display goes away under it (the X
// server ended, the connection broke): apart from every status of its own.
inline constexpr int kDisplayLostStatus = 69;

class SdlWindow {
 public:
  // Opens a window titled `title`; null, with the reason in `error`, when
  // there is no display to open it on. SDL's drivers that show nothing
  // (offscreen, dummy) count as no display unless SDL_VIDEODRIVER names them.
  static std::unique_ptr<SdlWindow> Open(const char* title, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The window's X11 Display where it has one, else null.
  void* xDisplay() const { return xDisplay_; }
  // The format of the picture's textures, an SDL_PixelFormatEnum: the
  // window's own where the converter's pixels are already in it.
  uint32_t pictureFormat() const { return pictureFormat_; }
  bool renderTargets() const { return renderTargets_; }
  // The renderer draws on the processor: SDL's software renderer, or a GL
  // renderer the user chose where GL itself runs on the processor.
  bool drawsOnProcessor() const { return drawsOnProcessor_; }
  // The display's refresh rate, 0 when it does not say.
  int RefreshRate() const;
  // The renderer's name ("software", "opengl", ...).
  std::string RendererName() const;
  // Full screen and back (Alt+Enter). A window manager does it where there
  // is one; with none, the window itself is moved over the whole display and
  // back, since a request to a window manager that is not there changes
  // nothing but SDL's idea of the window's size.
  void ToggleFullscreen();
  // The size of what the renderer draws (more pixels than the window's
  // points on a high-DPI screen), and of the window in points.
  void OutputSize(int& w, int& h) const;
  void PointSize(int& w, int& h) const;

 private:
  SdlWindow() = default;
  bool Init(const char* title, std::string& error);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  void* xDisplay_ = nullptr;
  uint32_t pictureFormat_ = 0;
  bool renderTargets_ = false;
  bool drawsOnProcessor_ = false;
  bool sdlStarted_ = false;
  // Full screen without a window manager: where the window was before.
  struct Placement {
    int x, y, w, h;
  };
  std::optional<Placement> beforeFullscreen_;
};

}  // namespace grani::sdl
