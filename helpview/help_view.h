// HelpView: the help viewer program. It shows a help text file (the command
// line's first parameter, else "phelp.hlp") in the help list window until Esc
// or "X" (exit 0); a file that cannot be read ends it at once with the I/O
// error number as exit code and a one-line report on standard output.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/help_list.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {

class Dos;

class HelpView {
 public:
  static constexpr int kMaxLines = 50;
  static constexpr int kLineWidth = 30;
  // The line store: 50 texts of up to 30 characters, each with its length byte.
  static constexpr uint64_t kLineStoreBytes = uint64_t(kMaxLines) * (kLineWidth + 1);
  // The old runtime's number for a heap that cannot give a block.
  static constexpr int kHeapOverflowExit = 203;
  static constexpr size_t kMaxFileName = 255;

  explicit HelpView(Dos& dos);
  HelpView(const HelpView&) = delete;
  HelpView& operator=(const HelpView&) = delete;

  // The whole program; ends by Dos's exit (ProgramExit).
  void Run();

  const std::string& HelpFileName() const { return helpFileName_; }
  const HelpList& List() const { return list_; }
  bool LineStoreHeld() const { return lineStoreHeld_; }

 private:
  // The way out after Esc or "X", and on closing the window: release the line
  // store, close graphics, exit 0.
  HelpListSetup WindowSetup();
  [[noreturn]] void Finish();
  [[noreturn]] void EndOnFileError(int ioError);
  void ReleaseLineStore();

  Dos& dos_;
  MouseState mouse_;
  PushButtons buttons_;
  HelpList list_;
  std::string helpFileName_;
  bool lineStoreHeld_ = false;
};

}  // namespace grani
