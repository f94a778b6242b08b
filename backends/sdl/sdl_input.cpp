// The window's events as the machine's input (see sdl_input.h).
#include "backends/sdl/sdl_input.h"

#include <SDL.h>

#if GRANI_SDL_X11
#include <X11/Xlib.h>
#include <poll.h>
#endif

#include <algorithm>

#include "backends/sdl/sdl_window.h"
#include "platform/mouse.h"
#include "platform/screen_view.h"

namespace grani::sdl {

namespace {

uint8_t MouseButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return Mouse::Left;
    case SDL_BUTTON_RIGHT: return Mouse::Right;
    case SDL_BUTTON_MIDDLE: return Mouse::Middle;
    default: return 0;
  }
}

}  // namespace

bool SdlInput::Pump(WindowNews& news) {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Take(event, news);
    any = true;
  }
  return any;
}

void SdlInput::Take(const SDL_Event& e, WindowNews& news) {
  switch (e.type) {
    case SDL_QUIT: queue_.Push({.kind = InputEvent::Kind::Close}); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: news.displayChanged = news.exposed = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: news.exposed = true; break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET: news.exposed = true; break;
    case SDL_RENDER_DEVICE_RESET: news.deviceReset = news.exposed = true; break;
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
      if (IsFullscreenToggle(sc, e.key.keysym.mod)) {
        if (!e.key.repeat) ToggleFullscreen(news);
        break;
      }
      // The screenshot key is the window's, not the program's.
      if (sc == SDL_SCANCODE_F12) {
        if (!e.key.repeat) screenshotAsked_ = true;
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

void SdlInput::PushPointer(int windowX, int windowY) {
  int winW = 1, winH = 1, outW = 1, outH = 1;
  window_.PointSize(winW, winH);
  window_.OutputSize(outW, outH);
  // Window coordinates are points; the picture is laid out in output pixels
  // (more of them on a high-DPI screen). Take the point's centre.
  const double px = (windowX + 0.5) * outW / std::max(winW, 1);
  const double py = (windowY + 0.5) * outH / std::max(winH, 1);
  const int modeH = screen_->Height();
  const common::ModePoint p = common::OutputToMode(common::LayoutPicture(outW, outH, modeH), modeH, px, py);
  // A button event repeats the place of the last move: no move of its own,
  // so a press where the pointer already was waits for nothing.
  if (lastPointer_ && *lastPointer_ == p) return;
  lastPointer_ = p;
  queue_.Push({.kind = InputEvent::Kind::MouseMove, .x = p.x, .y = p.y});
}

void SdlInput::ToggleFullscreen(WindowNews& news) {
  window_.ToggleFullscreen();
  news.exposed = true;
}

bool SdlInput::DeliverDue(InputSink& input, uint64_t now, common::SessionRecorder* recorder) {
  bool any = false;
  // Taken off the queue before delivery: Close may end the run from here, or
  // run a close handler that polls again.
  while (!recorder || recorder->MayDeliver()) {
    const auto event = queue_.Take(now);
    if (!event) break;
    any = true;
    if (recorder) recorder->Record(*event);
    input.Deliver(*event);
  }
  return any;
}

void SdlInput::WaitForEvent(int timeoutMs, WindowNews& news) {
#if GRANI_SDL_X11
  if (window_.xDisplay()) {
    // On X11, SDL's own wait sends itself a wake-up, through a second
    // connection, for every event that comes in while it waits; one sent as
    // the window closes can reach the server after the window is gone, and
    // Xlib ends the process on that error. So the wait is on the connection.
    Display* display = static_cast<Display*>(window_.xDisplay());
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(display, QueuedAfterReading) > 0) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, std::max(timeoutMs, 1));
    return;  // the next poll takes what came
  }
#endif
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(timeoutMs, 1))) Take(event, news);
}

void SdlInput::WarpPointer(int16_t x, int16_t y, WindowNews& news) {
  SDL_Window* window = window_.window();
  // Only a pointer that is working in our window follows the program; one
  // elsewhere on the desktop is left alone.
  if (SDL_GetMouseFocus() != window && SDL_GetKeyboardFocus() != window) return;
  Pump(news);
  queue_.DropMoves();  // they came before the program moved the pointer
  lastPointer_.reset();
  int winW = 1, winH = 1, outW = 1, outH = 1;
  window_.PointSize(winW, winH);
  window_.OutputSize(outW, outH);
  const int modeH = screen_->Height();
  const common::OutputPoint p = common::ModeToOutput(common::LayoutPicture(outW, outH, modeH), modeH, x, y);
  SDL_WarpMouseInWindow(window, int(p.x * winW / std::max(outW, 1)), int(p.y * winH / std::max(outH, 1)));
}

void SdlInput::ModeChanged() {
  if (!screen_->GraphicsOn() || SDL_GetMouseFocus() != window_.window()) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  lastPointer_.reset();
  PushPointer(x, y);
}

}  // namespace grani::sdl
