// The browser backend: input from the page, presenting into the canvas's
// ImageData, and handing the thread back to the browser between the
// programs' polls (see web_backend.h). The page's side of every call below
// is Module.grani, set up by web/grani-page.js.
#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "backends/common/arrow_cursor.h"
#include "backends/common/time_of_day.h"
#include "platform/cp866.h"

// --- The page's side ----------------------------------------------------------

// The page learns where to send input (the backend's address) and what the
// arrow looks like (RGBA, width x height).
EM_JS(void, grani_attach, (void* backend, const uint32_t* arrow, int width, int height), {
  Module.grani.attach(backend, HEAPU8.slice(arrow, arrow + width * height * 4), width, height);
});
// Rows first..first+rows-1 of a picture `height` rows high, RGBA, 640 wide.
EM_JS(void, grani_present, (const uint32_t* rgba, int first, int rows, int height), {
  Module.grani.present(rgba, first, rows, height);
});
EM_JS(void, grani_blank, (), { Module.grani.blank(); });
EM_JS(void, grani_cursor, (int visible, int x, int y), { Module.grani.cursor(visible, x, y); });
// 1 when nothing was presented since the browser's last animation frame.
EM_JS(int, grani_frame_free, (), { return Module.grani.frameFree() ? 1 : 0; });
// Sleeps (ASYNCIFY) until input comes, a frame is free or `ms` pass.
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
  Present();  // black until graphics open
  lastActivity_ = CurrentActivity();
  lastYield_ = NowMicros();
}

uint64_t WebBackend::NowMicros() { return uint64_t((emscripten_get_now() - startMs_) * 1000.0); }

void WebBackend::Push(const InputEvent& event) { queue_.Push(event); }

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

void WebBackend::Present() {
  const ScreenStamp stamp = screen_->Stamp();
  const CursorState cursor = screen_->Cursor();
  if (!stamp.graphicsOn) {
    if (shown_.graphicsOn || presents_ == 0) grani_blank();
    pictureValid_ = false;
  } else {
    const int height = stamp.height;
    const bool samePicture = pictureValid_ && shown_.page == stamp.page && shown_.height == height;
    const uint8_t* pixels = screen_->Pixels();
    constexpr int w = ScreenView::Width();
    // Only the rows that differ from what the canvas holds are converted and
    // put, so a hint line or a menu costs its own rows only.
    int first = 0, last = height - 1;
    if (samePicture) {
      while (first < height && std::memcmp(pixels + first * w, shadow_.data() + first * w, w) == 0) ++first;
      while (last > first && std::memcmp(pixels + last * w, shadow_.data() + last * w, w) == 0) --last;
    }
    if (first <= last) {
      const size_t from = size_t(first) * w, to = size_t(last + 1) * w;
      converter_.Convert(pixels + from, w, rgba_.data() + from, w * 4, w, last - first + 1);
      std::memcpy(shadow_.data() + from, pixels + from, to - from);
      grani_present(rgba_.data(), first, last - first + 1, height);
    }
    pictureValid_ = true;
  }
  if (cursor != shownCursor_) grani_cursor(cursor.visible, cursor.x, cursor.y);
  ++presents_;
  shown_ = stamp;
  shownCursor_ = cursor;
}

void WebBackend::WaitInBrowser(int ms) {
  grani_wait(std::max(ms, 0));
  lastYield_ = NowMicros();
}

void WebBackend::Poll(ServiceCall call) {
  queue_.NotePoll();
  const bool delivered = DeliverDue();
  // Drawing on the visual page shows from the next poll, once a frame.
  if (PictureOutOfDate() && grani_frame_free()) Present();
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
  const bool idle = !delivered && !takingKeys && !drew;
  const uint64_t now = NowMicros();
  if (!idle) {
    idleWaitMs_ = kIdleWaitMinMs;
    if (now - lastYield_ >= kYieldEveryMicros) {
      grani_yield();
      lastYield_ = NowMicros();
    }
    return;
  }
  // Not past the moment held input is due; a picture waiting for the next
  // frame wakes the wait by itself.
  uint64_t until = now + uint64_t(idleWaitMs_) * 1000;
  if (const auto held = queue_.HeldUntil(now)) until = std::min(until, *held);
  idleWaitMs_ = std::min(idleWaitMs_ * 2, kIdleWaitMaxMs);
  if (until > now) WaitInBrowser(int((until - now + 999) / 1000));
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
  // the browser's next frame, as it waited for the monitor's retrace.
  while (!grani_frame_free()) WaitInBrowser(kKeyWaitMs);
  Present();
}

void WebBackend::WarpPointer(int16_t, int16_t) {
  // The browser's pointer cannot be moved; the arrow follows the machine's
  // pointer, and moves queued before the program put it there are stale.
  queue_.DropMoves();
}

void WebBackend::ModeChanged() { pictureValid_ = false; }

}  // namespace grani
