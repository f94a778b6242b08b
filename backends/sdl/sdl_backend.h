// The real window: an SDL2 window that shows the visual page, scaled and
// letterboxed, with the mouse cursor drawn over it, and turns the window's
// mouse, keyboard and close button into the machine's input.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/common/frame_pacer.h"
#include "backends/common/input_queue.h"
#include "backends/sdl/key_translation.h"
#include "backends/common/palette_converter.h"
#include "backends/common/picture_layout.h"
#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace grani {

class SdlBackend final : public Backend {
 public:
  // Opens a window titled `title`; null, with SDL's reason in `error`, when
  // there is no display to open it on.
  static std::unique_ptr<SdlBackend> Open(const char* title, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Attach(Dos& dos) override;
  void Poll() override;
  void WaitForInput() override;
  void PresentNow() override;
  uint64_t NowMicros() override;
  uint64_t StartTimeOfDayMicros() override { return startTimeOfDay_; }
  void WarpPointer(int16_t x, int16_t y) override;
  void ModeChanged() override;

  // For tests: how many pictures went to the window so far.
  uint64_t PresentCount() const { return presents_; }
  // For tests: the SDL renderer drawing the window ("software", "opengl", ...).
  std::string RendererName() const;

 private:
  // What the window shows, to tell whether it is out of date.
  struct Cursor {
    bool visible = false;
    int16_t x = 0;
    int16_t y = 0;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };
  struct Shown {
    bool graphicsOn = false;
    int page = 0;
    uint32_t version = 0;
    int height = 0;
    Cursor cursor;
  };
  // What the program has done to its pages and keys, to tell an idle poll.
  // A poll while the program takes a key and looks for more must not wait:
  // a key that came meanwhile would be taken for one typed ahead.
  struct Activity {
    uint32_t versions[2] = {0, 0};
    uint64_t presents = 0;
    uint32_t keys = 0;
    friend bool operator==(const Activity&, const Activity&) = default;
  };

  SdlBackend();
  bool Init(const char* title, std::string& error);
  bool CreateTextures();
  void DestroyTextures();

  // Takes every waiting window event into the queue; true when there was one.
  bool Pump();
  void Take(const SDL_Event& event);
  void PushPointer(int windowX, int windowY);
  void ToggleFullscreen();
  // Hands the events that are due to the machine; true when one went.
  bool DeliverDue();
  // Waits at most `timeoutMs` for a window event.
  void WaitForEvent(int timeoutMs);

  Cursor CurrentCursor() const;
  // The window shows something else than the machine would.
  bool OutOfDate();
  common::PictureLayout Layout() const;
  void Present();
  void UpdatePicture();
  // The render target of the whole-factor step, made to the layout's size.
  bool EnsurePrescaled(const common::PictureLayout& layout);
  void DrawCursor(const common::PictureLayout& layout, const Cursor& cursor, bool intoPrescaled);
  Activity CurrentActivity() const;

  Dos* dos_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;    // the visual page, streaming, ARGB8888
  SDL_Texture* prescaled_ = nullptr;  // render target for the whole-factor step
  SDL_Texture* cursor_ = nullptr;
  int pictureHeight_ = 0;
  int prescaledW_ = 0;
  int prescaledH_ = 0;
  uint32_t pictureFormat_ = 0;  // of picture_ and prescaled_, an SDL_PixelFormatEnum
  bool renderTargets_ = false;
  bool sdlStarted_ = false;
  void* xDisplay_ = nullptr;  // the window's X11 Display, where it has one

  std::chrono::steady_clock::time_point start_;
  uint64_t startTimeOfDay_ = 0;

  common::InputQueue queue_;
  std::optional<common::ModePoint> lastPointer_;  // of the last move queued
  sdl::KeyTranslator keys_;
  common::PaletteConverter converter_;
  common::FramePacer pacer_;

  Shown shown_;
  bool pictureValid_ = false;  // picture_ and shadow_ hold shown_'s page
  bool exposed_ = true;        // the window needs painting whatever changed
  std::vector<uint8_t> shadow_;  // the colour numbers picture_ holds
  uint64_t presents_ = 0;
  Activity lastActivity_;
};

}  // namespace grani
