// The input half of the window backend: window events taken from SDL and
// turned into the machine's input (pointer in mode pixels, buttons, BIOS
// keys, the close button) on the shared input queue, Alt+Enter and F12 (the
// screenshot) kept for the window itself, and the wait for the next event
// when the program is idle. While a session is recorded, input is handed
// over as the recorder spaces it, and written down as it goes.
// What the events say about the picture (exposed, resized, another refresh
// rate, a lost render device) goes to the presenter as WindowNews.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "backends/common/input_queue.h"
#include "backends/common/picture_layout.h"
#include "backends/common/session_recorder.h"
#include "backends/sdl/key_translation.h"
#include "platform/backend.h"

union SDL_Event;

namespace grani {
class ScreenView;
}

namespace grani::sdl {

class SdlWindow;

// What window events said about the picture since the presenter last heard.
struct WindowNews {
  bool exposed = false;         // paint the window whatever changed
  bool displayChanged = false;  // the window moved to another display
  bool deviceReset = false;     // the renderer lost its textures
};

class SdlInput {
 public:
  explicit SdlInput(SdlWindow& window) : window_(window) {}
  // The machine whose pointer the window's pointer moves; before any input.
  void Attach(const ScreenView& screen) { screen_ = &screen; }

  // Counts one poll of the machine (the input queue's hold counts polls).
  void NotePoll() { queue_.NotePoll(); }
  // Takes every waiting window event; true when there was one.
  bool Pump(WindowNews& news);
  // Hands the events that are due at `now` to the machine; true when one went.
  // With a recorder, one at a time, when it allows one, and recorded.
  bool DeliverDue(InputSink& input, uint64_t now, common::SessionRecorder* recorder);
  // Input is queued, held or not.
  bool Queued() const { return !queue_.Empty(); }
  // F12 was pressed since the last call.
  bool TakeScreenshotRequest() { return std::exchange(screenshotAsked_, false); }
  // Input is queued and may go now.
  bool Ready(uint64_t now) const { return !queue_.Empty() && !queue_.HeldUntil(now); }
  // When held input may go; none when it may go now or nothing waits.
  std::optional<uint64_t> HeldUntil(uint64_t now) const { return queue_.HeldUntil(now); }
  // Waits at most `timeoutMs` for a window event.
  void WaitForEvent(int timeoutMs, WindowNews& news);

  // The program moved the pointer: the host's pointer follows, where it is
  // working in our window.
  void WarpPointer(int16_t x, int16_t y, WindowNews& news);
  // In a mode of another height the window's pointer stands on another mode
  // pixel: the machine's pointer goes there, so the arrow stays under it.
  void ModeChanged();

 private:
  void Take(const SDL_Event& event, WindowNews& news);
  void PushPointer(int windowX, int windowY);
  void ToggleFullscreen(WindowNews& news);

  SdlWindow& window_;
  const ScreenView* screen_ = nullptr;  // the machine's, once attached
  common::InputQueue queue_;
  std::optional<common::ModePoint> lastPointer_;  // of the last move queued
  KeyTranslator keys_;
  bool screenshotAsked_ = false;
};

}  // namespace grani::sdl
