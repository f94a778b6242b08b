// A backend for platform tests: no window, a clock that the test sets, and
// counters of what the machine asked of it. WaitForInput hands over keys the
// test queued, one call at a time.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/backend.h"
#include "platform/dos.h"

namespace grani::testing {

class FakeBackend : public Backend {
 public:
  void Attach(const ScreenView&, InputSink& input) override { input_ = &input; }
  void Poll(ServiceCall call) override {
    ++polls;
    lastCall = call;
  }
  void WaitForInput() override {
    ++waits;
    if (!later.empty()) {
      InputEvent e{InputEvent::Kind::Key};
      e.ascii = later.front().ascii;
      e.scan = later.front().scan;
      later.pop_front();
      input_->Deliver(e);
    }
  }
  void PresentNow() override { ++presents; }
  uint64_t NowMicros() override { return now; }
  void WarpPointer(int16_t x, int16_t y) override {
    warpX = x;
    warpY = y;
  }
  void ModeChanged() override { ++modeChanges; }

  int polls = 0, waits = 0, presents = 0, modeChanges = 0;
  int16_t warpX = -1, warpY = -1;
  ServiceCall lastCall = ServiceCall::Clock;
  uint64_t now = 0;
  std::deque<KeyCode> later;  // keys that arrive while ReadKey waits

 private:
  InputSink* input_ = nullptr;
};

}  // namespace grani::testing
