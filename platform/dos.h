// Dos: the machine one run of a program sees. It owns the platform services
// (graphics, mouse, keyboard, clock, heap, files, console, random numbers) and
// is handed by reference to the program object. The backend chosen by whoever
// builds it (a program's main, playback, a test) feeds it input and shows it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/screen_view.h"

namespace grani {

struct DosOptions {
  std::filesystem::path currentDir = ".";
  uint64_t heapBytes = Heap::kDefaultBytes;
  // The program's command-line parameters (CP866), without the program name.
  std::vector<std::string> args = {};
  std::ostream* out = &std::cout;
};

class Dos final : public InputSink, private DisplayListener {
 public:
  Dos(Backend& backend, DosOptions options = {});
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The command line: ParamCount parameters, ParamStr(1..ParamCount); a missing
  // one is the empty text.
  int ParamCount() const { return int(args_.size()); }
  std::string ParamStr(int i) const { return i >= 1 && i <= ParamCount() ? args_[size_t(i - 1)] : std::string(); }

  // What the program does when the user closes the window: its own way out
  // (it may throw ProgramExit). Without one, closing ends the run with 0.
  void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

  // The file the program works on, for the window's title (CP866; empty:
  // none).
  void NameFile(std::string_view cp866Name) { backend_.FileNamed(cp866Name); }

  // One piece of input, from the backend (or a test standing in for it).
  void Deliver(const InputEvent& event) override;

 private:
  // The display follows the graphics: the pointer is kept inside a new mode's
  // screen before the backend hears of the mode.
  void ModeChanged() override;
  void VisualPageSet() override;

  Backend& backend_;
  std::vector<std::string> args_;
  std::function<void()> closeHandler_;

 public:
  Graph graph;
  Mouse mouse;
  Keyboard keyboard;
  Clock clock;
  Heap heap;
  Disk disk;
  Console console;
  Random random;

 private:
  ScreenView screen_{graph, mouse, keyboard};  // what the backend sees
};

}  // namespace grani
