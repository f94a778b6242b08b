// The SDL window backend: event pumping and delivery, presenting with frame
// pacing, the cursor overlay, and idling between the programs' busy polls.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if GRANI_SDL_X11
#include <X11/Xlib.h>
#include <poll.h>
#endif

#include <algorithm>
#include <cstring>
#include <ctime>
#include <thread>

#include "backends/common/arrow_cursor.h"
#include "platform/dos.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRANI_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GRANI_ADDRESS_SANITIZER 1
#endif
#if GRANI_ADDRESS_SANITIZER
// Sanitizer builds: the session bus connection that SDL opens is kept by
// libdbus until the process ends; not ours to free. Leaks of our own code are
// still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace grani {

namespace {

// A poll that finds nothing to do waits up to this long for window events, so
// a program that busy-polls while idle costs next to nothing. Input ends the
// wait at once; only the clock is seen up to this much later.
constexpr int kIdleWaitMs = 8;
// ReadKey with an empty buffer waits at most this long at a time.
constexpr int kKeyWaitMs = 100;

uint64_t TimeOfDayMicrosNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond =
      std::chrono::duration_cast<std::chrono::microseconds>(now - std::chrono::system_clock::from_time_t(seconds));
  return (uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + uint64_t(local.tm_sec)) * 1000000 +
         uint64_t(std::max<int64_t>(0, sinceSecond.count()));
}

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

uint8_t MouseButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return Mouse::Left;
    case SDL_BUTTON_RIGHT: return Mouse::Right;
    case SDL_BUTTON_MIDDLE: return Mouse::Middle;
    default: return 0;
  }
}

}  // namespace

SdlBackend::SdlBackend()
    : start_(std::chrono::steady_clock::now()),
      startTimeOfDay_(TimeOfDayMicrosNow()),
      shadow_(size_t(Graph::kWidth) * Graph::kMaxHeight) {}

std::unique_ptr<SdlBackend> SdlBackend::Open(const char* title, std::string& error) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  if (!backend->Init(title, error)) return nullptr;
  return backend;
}

bool SdlBackend::Init(const char* title, std::string& error) {
  // A window among others, not a game: the desktop's compositor stays on.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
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
  // The converter writes 0xFFRRGGBB, which is also XRGB: where the window is
  // XRGB, a texture of the same format is copied without converting again.
  pictureFormat_ =
      SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0)
    pacer_.SetRefreshRate(mode.refresh_rate);
  if (!CreateTextures()) {
    error = SDL_GetError();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);  // over our window only; ours is drawn instead
  SDL_StartTextInput();
  // Shown only now: making the renderer may have made the window anew.
  SDL_ShowWindow(window_);
#if GRANI_SDL_X11
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window_, &wm) && wm.subsystem == SDL_SYSWM_X11) xDisplay_ = wm.info.x11.display;
#endif
  return true;
}

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info{};
  return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

SdlBackend::~SdlBackend() {
  DestroyTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool SdlBackend::CreateTextures() {
  cursor_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, common::ArrowCursor::kWidth,
                              common::ArrowCursor::kHeight);
  if (!cursor_) return false;
  uint32_t arrow[common::ArrowCursor::kWidth * common::ArrowCursor::kHeight];
  for (int y = 0; y < common::ArrowCursor::kHeight; ++y)
    for (int x = 0; x < common::ArrowCursor::kWidth; ++x) arrow[y * common::ArrowCursor::kWidth + x] = common::ArrowCursor::Pixel(x, y);
  SDL_UpdateTexture(cursor_, nullptr, arrow, common::ArrowCursor::kWidth * 4);
  SDL_SetTextureBlendMode(cursor_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(cursor_, SDL_ScaleModeNearest);
  return true;
}

void SdlBackend::DestroyTextures() {
  for (SDL_Texture** t : {&picture_, &prescaled_, &cursor_}) {
    if (*t) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  pictureHeight_ = prescaledW_ = prescaledH_ = 0;
  pictureValid_ = false;
}

void SdlBackend::Attach(Dos& dos) {
  dos_ = &dos;
  Present();  // black until graphics open
  lastActivity_ = CurrentActivity();
}

uint64_t SdlBackend::NowMicros() {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
}

// --- Input ----------------------------------------------------------------

bool SdlBackend::Pump() {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Take(event);
    any = true;
  }
  return any;
}

void SdlBackend::Take(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: queue_.Push({.kind = InputEvent::Kind::Close}); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
          SDL_DisplayMode mode{};
          if (SDL_GetCurrentDisplayMode(int(e.window.data1), &mode) == 0) pacer_.SetRefreshRate(mode.refresh_rate);
          exposed_ = true;
          break;
        }
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: exposed_ = true; break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET: exposed_ = true; break;
    case SDL_RENDER_DEVICE_RESET:
      DestroyTextures();
      CreateTextures();
      exposed_ = true;
      break;
    case SDL_MOUSEMOTION: PushPointer(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = MouseButtonBit(e.button.button);
      if (!bit) break;
      PushPointer(e.button.x, e.button.y);
      queue_.Push({.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                   .button = bit});
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Scancode sc = e.key.keysym.scancode;
      if (sdl::IsFullscreenToggle(sc, e.key.keysym.mod)) {
        if (!e.key.repeat) ToggleFullscreen();
        break;
      }
      if (const auto key = keys_.OnKeyDown(sc, e.key.keysym.mod))
        queue_.Push({.kind = InputEvent::Kind::Key, .ascii = key->ascii, .scan = key->scan});
      break;
    }
    case SDL_TEXTINPUT:
      for (const KeyCode key : keys_.OnText(e.text.text))
        queue_.Push({.kind = InputEvent::Kind::Key, .ascii = key.ascii, .scan = key.scan});
      break;
    default: break;
  }
}

void SdlBackend::PushPointer(int windowX, int windowY) {
  int winW = 1, winH = 1, outW = 1, outH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // Window coordinates are points; the picture is laid out in output pixels
  // (more of them on a high-DPI screen). Take the point's centre.
  const double px = (windowX + 0.5) * outW / std::max(winW, 1);
  const double py = (windowY + 0.5) * outH / std::max(winH, 1);
  const int modeH = dos_ ? dos_->graph.Height() : common::kAreaH;
  const common::ModePoint p = common::OutputToMode(common::LayoutPicture(outW, outH, modeH), modeH, px, py);
  // A button event repeats the place of the last move: no move of its own,
  // so a press where the pointer already was waits for nothing.
  if (lastPointer_ && *lastPointer_ == p) return;
  lastPointer_ = p;
  queue_.Push({.kind = InputEvent::Kind::MouseMove, .x = p.x, .y = p.y});
}

void SdlBackend::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  exposed_ = true;
}

bool SdlBackend::DeliverDue() {
  bool any = false;
  // Taken off the queue before delivery: Close may end the run from here, or
  // run a close handler that polls again.
  while (const auto event = queue_.Take(NowMicros())) {
    any = true;
    dos_->Deliver(*event);
  }
  return any;
}

void SdlBackend::WaitForEvent(int timeoutMs) {
#if GRANI_SDL_X11
  if (xDisplay_) {
    // On X11, SDL's own wait sends itself a wake-up, through a second
    // connection, for every event that comes in while it waits; one sent as
    // the window closes can reach the server after the window is gone, and
    // Xlib ends the process on that error. So the wait is on the connection.
    Display* display = static_cast<Display*>(xDisplay_);
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(display, QueuedAfterReading) > 0) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, std::max(timeoutMs, 1));
    return;  // the next poll takes what came
  }
#endif
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(timeoutMs, 1))) Take(event);
}

void SdlBackend::Poll() {
  queue_.NotePoll();
  const bool events = Pump();
  const bool delivered = DeliverDue();
  if (OutOfDate()) {
    const uint64_t now = NowMicros();
    // Drawing on the visual page shows from the next poll, at most once a
    // frame; a later poll in the next frame shows whatever came meanwhile.
    if (pacer_.NextPresentAt(now) <= now) Present();
  }
  const Activity activity = CurrentActivity();
  const bool idle = !events && !delivered && activity == lastActivity_;
  lastActivity_ = activity;
  if (!idle) return;
  // Not past the moment held input or a deferred picture is due.
  const uint64_t now = NowMicros();
  uint64_t until = now + kIdleWaitMs * 1000;
  if (const auto held = queue_.HeldUntil(now)) until = std::min(until, *held);
  if (OutOfDate()) until = std::min(until, pacer_.NextPresentAt(now));
  if (until > now) WaitForEvent(int((until - now + 999) / 1000));
}

void SdlBackend::WaitForInput() {
  if (!queue_.Empty() && !queue_.HeldUntil(NowMicros())) return;  // input is there already
  const uint64_t now = NowMicros();
  uint64_t until = now + uint64_t(kKeyWaitMs) * 1000;
  if (const auto held = queue_.HeldUntil(now)) until = std::min(until, *held);
  if (OutOfDate()) until = std::min(until, pacer_.NextPresentAt(now));
  WaitForEvent(int((until - now + 999) / 1000));
}

void SdlBackend::WarpPointer(int16_t x, int16_t y) {
  // Only a pointer that is working in our window follows the program; one
  // elsewhere on the desktop is left alone.
  if (SDL_GetMouseFocus() != window_ && SDL_GetKeyboardFocus() != window_) return;
  Pump();
  queue_.DropMoves();  // they came before the program moved the pointer
  lastPointer_.reset();
  int winW = 1, winH = 1, outW = 1, outH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const int modeH = dos_->graph.Height();
  const common::OutputPoint p = common::ModeToOutput(common::LayoutPicture(outW, outH, modeH), modeH, x, y);
  SDL_WarpMouseInWindow(window_, int(p.x * winW / std::max(outW, 1)), int(p.y * winH / std::max(outH, 1)));
}

void SdlBackend::ModeChanged() {
  pictureValid_ = false;
  exposed_ = true;
  // In a mode of another height the window's pointer stands on another mode
  // pixel: the machine's pointer goes there, so the arrow stays under it.
  if (dos_ && dos_->graph.GraphicsOn() && SDL_GetMouseFocus() == window_) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    lastPointer_.reset();
    PushPointer(x, y);
  }
}

// --- Presenting -------------------------------------------------------------

SdlBackend::Cursor SdlBackend::CurrentCursor() const {
  const Graph& g = dos_->graph;
  const Mouse& m = dos_->mouse;
  if (!g.GraphicsOn() || !m.CursorVisible() || m.CursorPage() != g.GetVisualPage()) return {};
  // A pointer gone off to the rest of the desktop leaves no arrow behind at
  // the window's edge, where the machine keeps its last place.
  if (SDL_GetMouseFocus() != window_) return {};
  return {true, m.X(), m.Y()};
}

SdlBackend::Activity SdlBackend::CurrentActivity() const {
  return {{dos_->graph.PageVersion(0), dos_->graph.PageVersion(1)}, presents_, dos_->keyboard.Served()};
}

bool SdlBackend::OutOfDate() {
  if (exposed_) return true;
  const Graph& g = dos_->graph;
  if (g.GraphicsOn() != shown_.graphicsOn) return true;
  if (!g.GraphicsOn()) return false;
  if (!pictureValid_) return true;
  if (CurrentCursor() != shown_.cursor) return true;
  const int page = g.GetVisualPage();
  if (page != shown_.page || g.Height() != shown_.height) return true;
  if (g.PageVersion(page) == shown_.version) return false;
  // Drawn on, but maybe the same pixels again (a marker redrawn every turn):
  // then nothing needs showing, and the poll may count as idle.
  if (std::memcmp(g.PagePixels(page), shadow_.data(), size_t(Graph::kWidth) * g.Height()) != 0) return true;
  shown_.version = g.PageVersion(page);
  lastActivity_.versions[page] = shown_.version;
  return false;
}

common::PictureLayout SdlBackend::Layout() const {
  int outW = 1, outH = 1;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  return common::LayoutPicture(outW, outH, dos_->graph.Height());
}

void SdlBackend::PresentNow() {
  if (!OutOfDate()) return;
  const uint64_t now = NowMicros();
  const uint64_t at = pacer_.NextPresentAt(now);
  if (at > now) std::this_thread::sleep_for(std::chrono::microseconds(at - now));
  Present();
}

void SdlBackend::UpdatePicture() {
  const Graph& g = dos_->graph;
  const int height = g.Height();
  const int page = g.GetVisualPage();
  if (!picture_ || pictureHeight_ != height) {
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = SDL_CreateTexture(renderer_, pictureFormat_, SDL_TEXTUREACCESS_STREAMING, Graph::kWidth, height);
    pictureHeight_ = picture_ ? height : 0;
    pictureValid_ = false;
    if (!picture_) return;
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);  // a copy, not a blend
  }
  const bool samePage = pictureValid_ && shown_.page == page && shown_.height == height;
  if (samePage && shown_.version == g.PageVersion(page)) return;
  const uint8_t* pixels = g.PagePixels(page);
  constexpr int w = Graph::kWidth;
  // Only the rows that differ from what the texture holds are converted and
  // sent, so a hint line or a menu costs its own rows only.
  int first = 0, last = height - 1;
  if (samePage) {
    while (first < height && std::memcmp(pixels + first * w, shadow_.data() + first * w, w) == 0) ++first;
    while (last > first && std::memcmp(pixels + last * w, shadow_.data() + last * w, w) == 0) --last;
  }
  if (first <= last) {
    const int rows = last - first + 1;
    // Converted straight into the texture's memory (every byte of the locked
    // rows is written): no buffer in between to copy from again. Where it
    // cannot be locked, shadow_ keeps the old rows, so the next change sends
    // them again.
    const SDL_Rect rect{0, first, w, rows};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, &rect, &texels, &pitch) == 0) {
      converter_.Convert(pixels + first * w, w, static_cast<uint32_t*>(texels), pitch, w, rows);
      SDL_UnlockTexture(picture_);
      std::memcpy(shadow_.data() + first * w, pixels + first * w, size_t(rows) * w);
    }
  }
  pictureValid_ = true;
}

void SdlBackend::DrawCursor(const common::PictureLayout& layout, const Cursor& cursor, bool intoPrescaled) {
  const int modeH = dos_->graph.Height();
  const common::PixelRect modeRect{cursor.x, cursor.y, common::ArrowCursor::kWidth, common::ArrowCursor::kHeight};
  if (intoPrescaled) {
    // On the whole-factor grid, so the arrow goes through the last step with
    // the picture.
    const common::PixelRect r = common::ModeRectToPrescaled(layout, modeH, modeRect);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, cursor_, nullptr, &dst);
    return;
  }
  const double sx = double(layout.dest.w) / common::kScreenW, sy = double(layout.dest.h) / modeH;
  const SDL_FRect dst{float(layout.dest.x + modeRect.x * sx), float(layout.dest.y + modeRect.y * sy),
                      float(modeRect.w * sx), float(modeRect.h * sy)};
  const SDL_Rect clip{layout.dest.x, layout.dest.y, layout.dest.w, layout.dest.h};
  SDL_RenderSetClipRect(renderer_, &clip);  // the arrow ends at the screen's edge
  SDL_RenderCopyF(renderer_, cursor_, nullptr, &dst);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::Present() {
  const uint64_t started = NowMicros();
  const Graph& g = dos_->graph;
  const Cursor cursor = CurrentCursor();
  SDL_SetRenderTarget(renderer_, nullptr);
  const common::PictureLayout layout = Layout();
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // Black around the picture; where it fills the window, nothing to clear.
  if (!g.GraphicsOn() || layout.dest.x > 0 || layout.dest.y > 0 || layout.dest.w < outW || layout.dest.h < outH) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (g.GraphicsOn()) {
    UpdatePicture();
    const SDL_Rect dest{layout.dest.x, layout.dest.y, layout.dest.w, layout.dest.h};
    if (picture_ && layout.smooth && EnsurePrescaled(layout) && SDL_SetRenderTarget(renderer_, prescaled_) == 0) {
      // Whole factors first, crisp; then one filtered step to the 4:3 area.
      SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      if (cursor.visible) DrawCursor(layout, cursor, true);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, prescaled_, nullptr, &dest);
    } else if (picture_) {
      SDL_SetTextureScaleMode(picture_, layout.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, picture_, nullptr, &dest);
      if (cursor.visible) DrawCursor(layout, cursor, false);
    }
  }
  SDL_RenderPresent(renderer_);
  pacer_.Presented(started);
  ++presents_;
  exposed_ = false;
  shown_.graphicsOn = g.GraphicsOn();
  shown_.page = g.GetVisualPage();
  shown_.height = g.Height();
  shown_.version = g.PageVersion(shown_.page);
  shown_.cursor = cursor;
}

bool SdlBackend::EnsurePrescaled(const common::PictureLayout& layout) {
  if (!renderTargets_) return false;
  if (prescaled_ && prescaledW_ == layout.prescaleW && prescaledH_ == layout.prescaleH) return true;
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  prescaled_ = SDL_CreateTexture(renderer_, pictureFormat_, SDL_TEXTUREACCESS_TARGET, layout.prescaleW,
                                 layout.prescaleH);
  prescaledW_ = prescaled_ ? layout.prescaleW : 0;
  prescaledH_ = prescaled_ ? layout.prescaleH : 0;
  if (!prescaled_) return false;
  SDL_SetTextureBlendMode(prescaled_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  return true;
}

}  // namespace grani
