// The one boundary between the machine and whatever shows it: a window (sdl/)
// or a script with a virtual clock (headless/). Input crosses as plain data
// (InputEvent); pictures cross as the visual page of Graph.
#pragma once

#include <cstdint>

namespace grani {

class Dos;

// Input as plain data. Both backends produce these and hand them to
// Dos::Deliver; the programs never know which backend made them.
struct InputEvent {
  enum class Kind : uint8_t {
    MouseMove,   // pointer at (x, y), mode pixels (clamped by the machine)
    ButtonDown,  // button: 1 left, 2 right, 4 middle
    ButtonUp,
    Key,         // ascii, scan: one BIOS key (ascii 0 = extended key)
    Close,       // the user closed the window
  };
  Kind kind;
  int16_t x = 0;
  int16_t y = 0;
  uint8_t button = 0;
  uint8_t ascii = 0;
  uint8_t scan = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once, when the Dos that owns this run is built; the backend keeps
  // the reference for the whole run.
  virtual void Attach(Dos& dos) = 0;

  // Called at the start of every input or clock service call (mouse function
  // 3, KeyPressed, ReadKey, the tick count). Deliver pending input through
  // Dos::Deliver and bring the display up to date if the visual page changed.
  // Headless: advances the virtual clock by 1 ms first. May throw ProgramExit
  // or the headless backend's own stop exception.
  virtual void Poll() = 0;

  // Called by ReadKey while the key buffer is empty, between polls: wait until
  // input may have arrived. Headless: jump the clock to the next scripted event.
  virtual void WaitForInput() = 0;

  // Called by SetVisualPage: show the visual page now.
  virtual void PresentNow() = 0;

  // Microseconds since the run started (virtual time in headless).
  virtual uint64_t NowMicros() = 0;

  // Microseconds since midnight when the run started (0 in headless), for
  // seeding from the time of day.
  virtual uint64_t StartTimeOfDayMicros() { return 0; }

  // Mouse function 4 moved the pointer: move the host's pointer too.
  virtual void WarpPointer(int16_t /*x*/, int16_t /*y*/) {}

  // The graphics mode changed (picture size or page count), or graphics closed.
  virtual void ModeChanged() {}
};

}  // namespace grani
