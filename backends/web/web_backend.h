// The browser backend: the visual page shown on the page's canvas, which is
// as big as it shows on the page (the 4:3 area at the page's whole scale, the
// 350-row modes brought to 4:3 by the window's row mix), so the browser only
// copies it; only the rectangle that changed is mixed and put through an
// ImageData. The arrow cursor is on an overlay above it,
// and the page's mouse and key events turned into the machine's input. The
// programs poll as on DOS; with ASYNCIFY the backend hands the thread back
// to the browser while they do: a busy program at least every 16 ms, an idle
// one until input comes, its clock shows a new tick (if it watches it), or
// a wait that grows while nothing happens.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "backends/common/frame_pacer.h"
#include "backends/common/input_queue.h"
#include "backends/common/palette_converter.h"
#include "backends/common/row_blend.h"
#include "platform/backend.h"
#include "platform/screen_view.h"

namespace grani {

class WebBackend final : public Backend {
 public:
  // A busy program gives the browser a turn at least this often.
  static constexpr uint64_t kYieldEveryMicros = 16000;
  // An idle poll waits this long first, then twice as long each time nothing
  // happened, up to kIdleWaitMaxMs. Input ends a wait at once. A program's
  // time is the BIOS tick count, so a program that reads it and has seen
  // the current tick waits for the next one instead: it wakes when its
  // clock moves, and only then.
  static constexpr int kIdleWaitMinMs = 2;
  static constexpr int kIdleWaitMaxMs = 1000;
  // A program that read the clock this recently is taken to watch it.
  static constexpr uint64_t kClockWatchMicros = 1000000;
  // ReadKey with an empty buffer waits at most this long at a time.
  static constexpr int kKeyWaitMs = 250;

  WebBackend();

  void Attach(const ScreenView& screen, InputSink& input) override;
  void Poll(ServiceCall call) override;
  void WaitForInput() override;
  void PresentNow() override;
  uint64_t NowMicros() override;
  uint64_t StartTimeOfDayMicros() override { return startTimeOfDay_; }
  void WarpPointer(int16_t x, int16_t y) override;
  void ModeChanged() override;

  // From the page's event handlers (called while the program waits).
  void Push(const InputEvent& event);
  // The page shows the 640 x 480 area at this whole scale from now on; its
  // canvas was resized (and cleared).
  void SetDisplayScale(int scale);

 private:
  // What the program has drawn and shown, to tell an idle poll.
  struct Activity {
    uint32_t offscreenDrawing = 0;
    uint32_t visualDrawing = 0;
    uint64_t presents = 0;
  };

  // The rectangle of mode pixels where the visual page differs from what
  // the canvas shows (all of it when the canvas holds nothing valid); false
  // when nothing differs.
  bool ChangedRect(int height, int& top, int& bottom, int& left, int& right) const;
  bool DeliverDue();
  Activity CurrentActivity() const;
  // The canvas or the overlay shows something else than the machine would.
  bool PictureOutOfDate();
  void Present();
  // Waits in the browser until input, the next frame or `ms` milliseconds.
  void WaitInBrowser(int ms);
  // When an idle poll at `now` has nothing to wait for but input: never
  // before the program's clock shows a tick it has not seen.
  uint64_t IdleUntil(uint64_t now);

  const ScreenView* screen_ = nullptr;
  InputSink* input_ = nullptr;
  double startMs_ = 0;
  uint64_t startTimeOfDay_ = 0;
  uint64_t lastYield_ = 0;
  int idleWaitMs_ = kIdleWaitMinMs;
  std::optional<uint64_t> clockReadAt_;  // the program's last look at its clock
  uint64_t tickSeen_ = 0;                // the tick it saw then

  common::InputQueue queue_;
  // At most one picture a frame (1/60 s): the browser takes the canvas's
  // frames as they come, without a frame of the whole page each time.
  common::FramePacer pacer_;
  common::PaletteConverter converter_{common::kRgbaPalette};
  ScreenStamp shown_;
  CursorState shownCursor_;
  bool pictureValid_ = false;     // the canvas holds shown_'s picture
  std::vector<uint8_t> shadow_;   // the colour numbers the canvas holds
  std::vector<uint32_t> rgba_;    // the mode's pixels, RGBA, 640 a row
  int scale_ = 1;                 // of the 640 x 480 area on the page
  int mixedModeHeight_ = 0;       // the mode height mixes_ were made for
  std::vector<common::RowMix> mixes_;  // a mix of mode rows for every canvas row
  std::vector<uint32_t> display_;  // the canvas's pixels, as its ImageData takes them
  uint64_t presents_ = 0;
  Activity lastActivity_;
};

}  // namespace grani
