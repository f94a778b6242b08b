// The browser backend: input from the page, presenting into the canvas's
// ImageData, and handing the thread back to the browser between the
// programs' polls (see web_backend.h). The page's side of every call below
// is Module.grani, set up by web/grani-page.js.
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "backends/common/arrow_cursor.h"
#include "backends/common/picture_layout.h"
#include "backends/common/time_of_day.h"
#include "platform/clock.h"
#include "platform/cp866.h"

// --- The page's side ----------------------------------------------------------

// The page learns where to send input (the backend's address) and what the
// arrow looks like (RGBA, width x height).
EM_JS(void, grani_attach, (void* backend, const uint32_t* arrow, int width, int height), {
  Module.grani.attach(backend, HEAPU8.slice(arrow, arrow + width * height * 4), width, height);
});
// The rectangle x, y, w, h of the canvas's pixels `display` (RGBA, the
// canvas's size) changed; the mode is `modeHeight` rows high.
EM_JS(void, grani_present, (const uint32_t* display, int x, int y, int w, int h, int modeHeight), {
  Module.grani.present(display, x, y, w, h, modeHeight);
});
// The whole scale the page shows the 640 x 480 area at.
EM_JS(int, grani_display_scale, (), { return Module.grani.scale; });
EM_JS(void, grani_blank, (), { Module.grani.blank(); });
EM_JS(void, grani_cursor, (int visible, int x, int y), { Module.grani.cursor(visible, x, y); });
// Sleeps (ASYNCIFY) until input comes or `ms` pass.
EM_JS(void, grani_wait, (int ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.grani.wait(ms, wakeUp); });
});
// Sleeps only as long as the browser needs for its own turn.
EM_JS(void, grani_yield, (), {
  Asyncify.handleSleep(function(wakeUp) { Module.grani.yieldTurn(wakeUp); });
});

// Input from the page's event handlers, while the program sleeps.
extern "C" EMSCRIPTEN_KEEPALIVE void grani_input(grani::WebBackend* backend, int kind, int x, int y, int button,
                                                  int ascii, int scan) {
  backend->Push({.kind = grani::InputEvent::Kind(kind),
                 .x = int16_t(x),
                 .y = int16_t(y),
                 .button = uint8_t(button),
                 .ascii = uint8_t(ascii),
                 .scan = uint8_t(scan)});
}

// The page's layout changed the canvas's size.
extern "C" EMSCRIPTEN_KEEPALIVE void grani_display(grani::WebBackend* backend, int scale) {
  backend->SetDisplayScale(scale);
}

// A character typed (a Unicode code point): one key if CP866 has it.
extern "C" EMSCRIPTEN_KEEPALIVE void grani_input_text(grani::WebBackend* backend, int codePoint) {
  const auto code = grani::cp866::FromUnicode(char32_t(codePoint));
  if (!code || *code == 0) return;
  backend->Push({.kind = grani::InputEvent::Kind::Key, .ascii = *code, .scan = 0});
}

namespace grani {

WebBackend::WebBackend()
    : startMs_(emscripten_get_now()),
      startTimeOfDay_(TimeOfDayMicrosNow()),
      shadow_(size_t(Graph::kWidth) * Graph::kMaxHeight),
      rgba_(size_t(Graph::kWidth) * Graph::kMaxHeight) {}

void WebBackend::Attach(const ScreenView& screen, InputSink& input) {
  screen_ = &screen;
  input_ = &input;
  uint32_t arrow[common::ArrowCursor::kWidth * common::ArrowCursor::kHeight];
  for (int y = 0; y < common::ArrowCursor::kHeight; ++y)
    for (int x = 0; x < common::ArrowCursor::kWidth; ++x) {
      const uint32_t argb = common::ArrowCursor::Pixel(x, y);
      // 0xAARRGGBB to the bytes R, G, B, A.
      arrow[y * common::ArrowCursor::kWidth + x] =
          (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
    }
  grani_attach(this, arrow, common::ArrowCursor::kWidth, common::ArrowCursor::kHeight);
  SetDisplayScale(grani_display_scale());
  Present();  // black until graphics open
  lastActivity_ = CurrentActivity();
  lastYield_ = NowMicros();
}

uint64_t WebBackend::NowMicros() { return uint64_t((emscripten_get_now() - startMs_) * 1000.0); }

void WebBackend::Push(const InputEvent& event) { queue_.Push(event); }

void WebBackend::SetDisplayScale(int scale) {
  scale_ = std::max(scale, 1);
  const size_t pixels = size_t(Graph::kWidth) * size_t(scale_) * size_t(common::kAreaH) * size_t(scale_);
  if (display_.size() != pixels) display_.assign(pixels, 0);
  mixedModeHeight_ = 0;
  pictureValid_ = false;
}

bool WebBackend::DeliverDue() {
  bool any = false;
  // Taken off the queue before delivery: Close may end the run from here.
  while (const auto event = queue_.Take(NowMicros())) {
    any = true;
    input_->Deliver(*event);
  }
  return any;
}

WebBackend::Activity WebBackend::CurrentActivity() const {
  const uint32_t visual = screen_->Stamp().version;
  return {screen_->DrawingCount() - visual, visual, presents_};
}

bool WebBackend::PictureOutOfDate() {
  const ScreenStamp stamp = screen_->Stamp();
  if (stamp.graphicsOn != shown_.graphicsOn) return true;
  if (!stamp.graphicsOn) return false;
  if (!pictureValid_ || screen_->Cursor() != shownCursor_) return true;
  if (stamp.page != shown_.page || stamp.height != shown_.height) return true;
  if (stamp.version == shown_.version) return false;
  // Drawn on, but maybe the same pixels again (a marker redrawn every turn):
  // then nothing needs showing.
  if (std::memcmp(screen_->Pixels(), shadow_.data(), size_t(ScreenView::Width()) * size_t(stamp.height)) != 0)
    return true;
  shown_.version = stamp.version;
  return false;
}

bool WebBackend::ChangedRect(int height, int& top, int& bottom, int& left, int& right) const {
  constexpr int w = ScreenView::Width();
  top = 0, bottom = height - 1, left = 0, right = w - 1;
  // shadow_ holds what the canvas shows, whichever page it came from: after
  // a flip too only what differs from it is sent.
  if (!pictureValid_ || shown_.height != height) return true;
  const uint8_t* pixels = screen_->Pixels();
  const uint8_t* shadow = shadow_.data();
  while (top < height && std::memcmp(pixels + top * w, shadow + top * w, w) == 0) ++top;
  if (top == height) return false;
  while (bottom > top && std::memcmp(pixels + bottom * w, shadow + bottom * w, w) == 0) --bottom;
  // The columns: a spinning model or a hint changes a part of each row.
  left = w, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* p = pixels + y * w;
    const uint8_t* q = shadow + y * w;
    int x = 0;
    while (x < left && p[x] == q[x]) ++x;
    if (x == w) continue;  // the row is as shown
    left = std::min(left, x);
    int r = w - 1;
    while (r > right && p[r] == q[r]) --r;
    right = std::max(right, r);
  }
  return true;
}

void WebBackend::Present() {
  const ScreenStamp stamp = screen_->Stamp();
  const CursorState cursor = screen_->Cursor();
  if (!stamp.graphicsOn) {
    if (shown_.graphicsOn || presents_ == 0) {
      grani_blank();
      pacer_.Presented(NowMicros());
    }
    pictureValid_ = false;
  } else {
    const int height = stamp.height;
    constexpr int w = ScreenView::Width();
    const int outW = w * scale_, outH = common::kAreaH * scale_;
    if (mixedModeHeight_ != height) {
      mixes_ = common::RowMixes(height, outH);
      mixedModeHeight_ = height;
      pictureValid_ = false;
    }
    int top = 0, bottom = 0, left = 0, right = 0;
    if (ChangedRect(height, top, bottom, left, right)) {
      const uint8_t* pixels = screen_->Pixels();
      const int width = right - left + 1;
      for (int y = top; y <= bottom; ++y) {
        const size_t at = size_t(y) * w + size_t(left);
        converter_.Convert(pixels + at, w, rgba_.data() + at, w * 4, width, 1);
        std::memcpy(shadow_.data() + at, pixels + at, size_t(width));
      }
      const auto [y0, y1] = common::OutputRowsOf(mixes_, top, bottom);
      const size_t span = size_t(width) * size_t(scale_);
      uint32_t* out = display_.data() + size_t(y0) * size_t(outW) + size_t(left) * size_t(scale_);
      for (int y = y0; y <= y1; ++y, out += outW) {
        const common::RowMix& m = mixes_[size_t(y)];
        // Rows repeated by the whole-factor step come out the same.
        if (y > y0 && m == mixes_[size_t(y - 1)]) {
          std::memcpy(out, out - outW, span * 4);
          continue;
        }
        common::MixRow(rgba_.data() + size_t(m.a) * w + left, rgba_.data() + size_t(m.b) * w + left, m.weight, out,
                       width, scale_);
      }
      grani_present(display_.data(), left * scale_, y0, int(span), y1 - y0 + 1, height);
      pacer_.Presented(NowMicros());
    }
    pictureValid_ = true;
  }
  if (cursor != shownCursor_) grani_cursor(cursor.visible, cursor.x, cursor.y);
  ++presents_;
  shown_ = stamp;
  shownCursor_ = cursor;
}

namespace {

// The tick of the program's clock at `micros`, unwrapped, and the first
// moment of the tick after it.
uint64_t TickAt(uint64_t micros) { return Clock::TickCount(micros); }
uint64_t TickStart(uint64_t tick) { return (tick * 65536ull * 1000000ull + Clock::kPitHz - 1) / Clock::kPitHz; }

}  // namespace

void WebBackend::WaitInBrowser(int ms) {
  grani_wait(std::max(ms, 0));
  lastYield_ = NowMicros();
}

void WebBackend::Poll(ServiceCall call) {
  queue_.NotePoll();
  // A program about to see a tick it has not seen has work to do.
  bool newTick = false;
  if (call == ServiceCall::Clock) {
    clockReadAt_ = NowMicros();
    newTick = TickAt(*clockReadAt_) != tickSeen_;
    tickSeen_ = TickAt(*clockReadAt_);
  }
  const bool delivered = DeliverDue();
  // Drawing on the visual page shows from the next poll, once a frame.
  const bool pictureWaits = PictureOutOfDate();
  if (pictureWaits && pacer_.NextPresentAt(NowMicros()) <= NowMicros()) Present();
  // A program taking its keys, or told one waits, is not idle though it
  // draws nothing (as in the window): a key that came during a wait would
  // be taken for one typed ahead.
  const bool takingKeys =
      call == ServiceCall::ReadKey || (call == ServiceCall::KeyPressed && screen_->KeysWaiting() > 0);
  // Drawing on the visual page that left its pixels as they were (a marker
  // redrawn every turn) is no work to wait for.
  const Activity a = CurrentActivity(), last = lastActivity_;
  lastActivity_ = a;
  const bool drew = a.offscreenDrawing != last.offscreenDrawing || a.presents != last.presents ||
                    (a.visualDrawing != last.visualDrawing && PictureOutOfDate());
  const bool idle = !delivered && !takingKeys && !drew && !newTick;
  const uint64_t now = NowMicros();
  if (!idle) {
    idleWaitMs_ = kIdleWaitMinMs;
    if (now - lastYield_ >= kYieldEveryMicros) {
      grani_yield();
      lastYield_ = NowMicros();
    }
    return;
  }
  // Not past the moment held input is due, nor the next frame's when a
  // picture waits for it.
  uint64_t until = IdleUntil(now);
  if (const auto held = queue_.HeldUntil(now)) until = std::min(until, *held);
  if (pictureWaits && PictureOutOfDate()) until = std::min(until, pacer_.NextPresentAt(now));
  if (until > now) WaitInBrowser(int((until - now + 999) / 1000));
  // What the clock the program reads now shows.
  if (call == ServiceCall::Clock) tickSeen_ = TickAt(NowMicros());
}

uint64_t WebBackend::IdleUntil(uint64_t now) {
  const bool watchesClock = clockReadAt_ && now - *clockReadAt_ < kClockWatchMicros;
  if (watchesClock && TickAt(now) == tickSeen_) return TickStart(tickSeen_ + 1);
  // A program watching its clock looks at a new tick within a poll or two
  // of its loop: those waits are the shortest, as a new tick seen makes
  // them again.
  const uint64_t until = now + uint64_t(idleWaitMs_) * 1000;
  idleWaitMs_ = std::min(idleWaitMs_ * 2, kIdleWaitMaxMs);
  return until;
}

void WebBackend::WaitForInput() {
  if (!queue_.Empty() && !queue_.HeldUntil(NowMicros())) return;  // input is there already
  const uint64_t now = NowMicros();
  uint64_t until = now + uint64_t(kKeyWaitMs) * 1000;
  if (const auto held = queue_.HeldUntil(now)) until = std::min(until, *held);
  WaitInBrowser(int((until - now + 999) / 1000));
}

void WebBackend::PresentNow() {
  if (!PictureOutOfDate()) return;
  // One picture a frame of the display: a page-flipping program waits for
  // the next frame, as it waited for the monitor's retrace.
  for (uint64_t now = NowMicros(), at; (at = pacer_.NextPresentAt(now)) > now; now = NowMicros())
    WaitInBrowser(int((at - now + 999) / 1000));
  Present();
}

void WebBackend::WarpPointer(int16_t, int16_t) {
  // The browser's pointer cannot be moved; the arrow follows the machine's
  // pointer, and moves queued before the program put it there are stale.
  queue_.DropMoves();
}

void WebBackend::ModeChanged() { pictureValid_ = false; }

}  // namespace grani
