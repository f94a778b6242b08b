// Opening the window and choosing its renderer.
#include "backends/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if GRANI_SDL_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/common/picture_layout.h"

namespace grani::sdl {

namespace {

// A GL driver that draws on the processor (Mesa's llvmpipe, as under Xvfb or
// in many virtual machines) costs several times what SDL's own software
// renderer does for a picture like ours.
bool DrawsGlOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                  std::strstr(name, "Software Rasterizer"));
}

// An X server that can give a GL driver the graphics processor offers DRI3
// or DRI2 (Mesa's drivers) or NV-GLX (NVIDIA's). One with none of them (Xvfb,
// a remote display) leaves GL on the processor. False off X11.
bool XServerWithoutDirectRendering(SDL_Window* window) {
#if GRANI_SDL_X11
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  int opcode = 0, firstEvent = 0, firstError = 0;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
    if (XQueryExtension(wm.info.x11.display, extension, &opcode, &firstEvent, &firstError)) return false;
  return true;
#else
  (void)window;
  return false;
#endif
}

// A driver of SDL's that draws into memory only: no one would see the window.
bool ShowsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Why SDL found no display of its own.
std::string NoDisplayReason() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wayland || !*wayland)) return "DISPLAY is not set";
  return std::string("cannot connect to display ") + (x && *x ? x : wayland);
}

#if GRANI_SDL_X11
// A window manager that follows the desktop conventions names its own window
// on the root window; one may start or end while the program runs.
bool XHasWindowManager(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool has = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                      &format, &count, &after, &data) == Success &&
                   type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return has;
}

// Xlib calls this when the connection to the X server breaks, and ends the
// process if it returns; the program ends here instead, with a status of its
// own and one line saying why. What the program has written is flushed.
int OnDisplayLost(Display*) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: lost the connection to the display\n", program_invocation_short_name);
  std::_Exit(kDisplayLostStatus);
}
#endif

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const char* title, std::string& error) {
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  if (!window->Init(title, error)) return nullptr;
  return window;
}

bool SdlWindow::Init(const char* title, std::string& error) {
  // A window among others, not a game: the desktop's compositor stays on.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL_VIDEODRIVER, or the same hint set by the code that opens the window.
  const char* chosenDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool driverChosen = chosenDriver && *chosenDriver;
  if (!driverChosen) {
    // Only the drivers a display was named for: without one SDL would try
    // each in turn (and some complain on stderr) before one that shows
    // nothing.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) {
      error = NoDisplayReason();
      return false;
    }
    if (!wayland || !*wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = driverChosen ? SDL_GetError() : NoDisplayReason();
    return false;
  }
  sdlStarted_ = true;
  // Where no display answers, SDL falls back on a driver that shows nothing,
  // and the program would run unseen until killed.
  if (!driverChosen && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = NoDisplayReason();
    return false;
  }
  SDL_Rect desktop{0, 0, common::kScreenW, common::kAreaH};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  const int scale = common::WindowScale(desktop.w, desktop.h);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, common::kScreenW * scale,
                             common::kAreaH * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  // Without a graphics processor, SDL's software renderer straight to the
  // window (not through GL again) - unless the user chose a renderer. Where
  // the X server tells, before any GL is loaded: loading it only to drop it
  // costs some 70 ms, and Mesa's driver stays resident (some 70 MB).
  const bool rendererChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!rendererChosen && XServerWithoutDirectRendering(window_)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // Elsewhere GL itself tells, once it is loaded.
  if (renderer_ && !rendererChosen && DrawsGlOnTheProcessor(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  renderTargets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  drawsOnProcessor_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || DrawsGlOnTheProcessor(renderer_);
  // The converter writes 0xFFRRGGBB, which is also XRGB: where the window is
  // XRGB, a texture of the same format is copied without converting again.
  pictureFormat_ =
      SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_ShowCursor(SDL_DISABLE);  // over our window only; ours is drawn instead
  SDL_StartTextInput();
  // Shown only now: making the renderer may have made the window anew.
  SDL_ShowWindow(window_);
#if GRANI_SDL_X11
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window_, &wm) && wm.subsystem == SDL_SYSWM_X11) {
    xDisplay_ = wm.info.x11.display;
    XSetIOErrorHandler(OnDisplayLost);
  }
#endif
  return true;
}

SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

void SdlWindow::ToggleFullscreen() {
#if GRANI_SDL_X11
  if (beforeFullscreen_ || (xDisplay_ && !XHasWindowManager(static_cast<Display*>(xDisplay_)))) {
    if (beforeFullscreen_) {
      SDL_SetWindowSize(window_, beforeFullscreen_->w, beforeFullscreen_->h);
      SDL_SetWindowPosition(window_, beforeFullscreen_->x, beforeFullscreen_->y);
      beforeFullscreen_.reset();
      return;
    }
    Placement was{};
    SDL_GetWindowPosition(window_, &was.x, &was.y);
    SDL_GetWindowSize(window_, &was.w, &was.h);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
    beforeFullscreen_ = was;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    return;
  }
#endif
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) != 0) return 0;
  return mode.refresh_rate;
}

std::string SdlWindow::RendererName() const {
  SDL_RendererInfo info{};
  return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

void SdlWindow::OutputSize(int& w, int& h) const {
  w = h = 1;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
}

void SdlWindow::PointSize(int& w, int& h) const {
  w = h = 1;
  SDL_GetWindowSize(window_, &w, &h);
}

}  // namespace grani::sdl
