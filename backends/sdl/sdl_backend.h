// The real window: an SDL2 window that shows the visual page, scaled and
// letterboxed, with the mouse cursor drawn over it, and turns the window's
// mouse, keyboard and close button into the machine's input. Two halves -
// the input (sdl_input.h) and the presenter (sdl_presenter.h) - joined by
// Poll, which also keeps a program that busy-polls while idle near 0 % CPU.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "backends/common/session_recorder.h"
#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_presenter.h"
#include "backends/sdl/sdl_window.h"
#include "platform/backend.h"

namespace grani {

class SdlBackend final : public Backend {
 public:
  // Opens a window titled `title`; null, with SDL's reason in `error`, when
  // there is no display to open it on.
  static std::unique_ptr<SdlBackend> Open(const char* title, std::string& error);

  void Attach(const ScreenView& screen, InputSink& input) override;
  void Poll(ServiceCall call) override;
  void WaitForInput() override;
  void PresentNow() override;
  // While recording, both are playback's: the count of service calls, and 0.
  uint64_t NowMicros() override;
  uint64_t StartTimeOfDayMicros() override { return recorder_ ? 0 : startTimeOfDay_; }
  void WarpPointer(int16_t x, int16_t y) override;
  void ModeChanged() override;

  // Writes the session to `out` as a playback script of `program` from now
  // on (see common::SessionRecorder); `out` outlives the backend.
  void StartRecording(std::ostream& out, std::string_view program);
  // The window's title names the program and, where it has one, its file
  // (UTF-8 here, CP866 from the program).
  void SetFileName(std::string_view utf8Name);
  void FileNamed(std::string_view cp866Name) override;

  // For tests: how many pictures went to the window so far.
  uint64_t PresentCount() const { return presenter_.PresentCount(); }
  // For tests: the SDL renderer drawing the window ("software", "opengl", ...).
  std::string RendererName() const { return window_->RendererName(); }
  // For tests and benchmarks: the window (to size it as a user would).
  sdl::SdlWindow& window() { return *window_; }

 private:
  // What the program has done besides polling, to tell an idle poll: drawn
  // on a page, or had a picture presented.
  struct Activity {
    uint32_t offscreenDrawing = 0;
    uint32_t visualDrawing = 0;
    uint64_t presents = 0;
  };

  explicit SdlBackend(std::unique_ptr<sdl::SdlWindow> window);
  Activity CurrentActivity() const;
  // Waits for a window event until `until` at most, and not past the moment
  // held input or a deferred picture is due.
  void WaitUntil(uint64_t now, uint64_t until);
  // The real time since the window opened, for pacing and holds.
  uint64_t RealMicros() const;
  // While recording: no wait while the recorder holds input back, and the
  // counted clock kept from running ahead of real time. True when the poll
  // is done.
  bool PaceRecording();
  // F12: the visual page as the next free grani-NNNN.png here, said in the title.
  void TakeScreenshot();
  // `text` after the title for a moment.
  void Notice(const std::string& text);
  void SetTitle(std::string title);

  std::unique_ptr<sdl::SdlWindow> window_;  // first made, last gone
  sdl::SdlInput in_;
  sdl::SdlPresenter presenter_;
  sdl::WindowNews news_;  // from the input half, for the presenter
  const ScreenView* screen_ = nullptr;
  InputSink* input_ = nullptr;

  std::chrono::steady_clock::time_point start_;
  uint64_t startTimeOfDay_ = 0;
  Activity lastActivity_;

  std::unique_ptr<common::SessionRecorder> recorder_;
  std::string program_;  // the window's first title: the program's name
  std::string title_;
  std::optional<uint64_t> noticeUntil_;  // real time the notice leaves the title
  bool screenshotAsked_ = false;         // F12, taken at the start of a poll
};

}  // namespace grani
