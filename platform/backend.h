// The one boundary between the machine and whatever shows it: a window (sdl/),
// a page in a browser (web/) or a script with a virtual clock (headless/).
// Input crosses as plain data (InputEvent) into an InputSink; the picture
// crosses as a ScreenView. A backend sees nothing else of the machine.
#pragma once

#include <cstdint>
#include <string_view>

namespace grani {

class ScreenView;

// Input as plain data. Every backend produces these and hands them to the
// machine's InputSink; the programs never know which backend made them.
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

class InputSink {
 public:
  // One piece of input. Close runs the program's way out and may throw
  // ProgramExit.
  virtual void Deliver(const InputEvent& event) = 0;

 protected:
  ~InputSink() = default;
};

// The input or clock service a program called, as each Poll is told.
enum class ServiceCall : uint8_t {
  MouseRead,   // mouse function 3
  KeyPressed,  // is a key waiting?
  ReadKey,     // a key is being read (and, while none is there, waited for)
  Clock,       // the tick count or the time of day
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called once, when the machine of the run is built; both stay valid for
  // the whole run.
  virtual void Attach(const ScreenView& screen, InputSink& input) = 0;

  // Called at the start of every input or clock service call. Deliver pending
  // input and bring the display up to date if the picture changed. Headless:
  // advances the virtual clock by 1 ms first. May throw ProgramExit or the
  // headless backend's own stop exception.
  virtual void Poll(ServiceCall call) = 0;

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

  // The file the program works on is now this one (CP866; empty: none): a
  // window names it in its title. Nothing the program sees changes.
  virtual void FileNamed(std::string_view /*cp866Name*/) {}

  // Mouse function 4 moved the pointer: move the host's pointer too.
  virtual void WarpPointer(int16_t /*x*/, int16_t /*y*/) {}

  // The graphics mode changed (picture size or page count), or graphics
  // closed; the machine's pointer is already inside the new screen.
  virtual void ModeChanged() {}
};

}  // namespace grani
