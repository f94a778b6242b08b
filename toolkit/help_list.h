// The help list window: a raised grey window titled "П о м о щ ь" with a
// sunken list of 13 rows, a scroll bar and five push buttons ("след", "пред",
// "X", and the up and down arrows), moved through with Up and Down (or the
// plain H and P) until Esc or "X". helpview is this window and nothing else;
// the modeler's help window is the same window over the editor screen.
//
// Use:
//   HelpListSetup setup = HelpviewWindow();       // or ModelerHelpWindow()
//   setup.onUnreadable = [&](int ioError) { ... };  // helpview: report and end
//   setup.onClose = [&] { ... };                    // what closing does
//   HelpList list(dos, mouse, buttons, setup);
//   list.Run("phelp.hlp"_cp);
//
//   The modeler's window sets no onUnreadable, so that a missing file shows
//   an empty list; its onClose (or the code after Run) repaints the editor.
//
// Run draws the window, registers its buttons (after ClearButtons, so the
// caller's buttons are gone and must be registered again afterwards), reads
// the file, and loops on the buttons and keys until Esc or "X"; then it calls
// onClose and returns. The window's state (the lines, CurrentLine, TopLine,
// ...) stays readable after Run and is set afresh by the next Run.
//
// The modeler's names map as helpLines = HelpLines, helpLineCount =
// LineCount, helpCursor = CurrentLine, helpTop = TopLine, helpClosed =
// QuitRequested, helpKey = RememberedKey, showHelpList = ShowList and
// drawHelpScrollBar = DrawScrollBar.
//
// Every coordinate is helpview's own (window (15, 10)-(466, 254)) moved by
// (left - 15, top - 10). An empty text keeps the cursor line at 1, shows no
// rows and no cursor, and puts the thumb at the top of the track.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/help_text.h"

namespace grani {

class Dos;
class MouseState;
class PushButtons;

struct HelpListSetup {
  // The window's top-left corner (its white top and left edges start here).
  int16_t left = 15;
  int16_t top = 10;
  // The grey fill lies this much further right and down than the frame.
  int16_t fillShift = 0;
  HelpTextLimits limits{50, 30};
  // The file could not be opened or read (io_error number). It may end the
  // program; when it returns, the list is empty and the window runs on.
  std::function<void(int ioError)> onUnreadable;
  // After Esc or "X", before Run returns.
  std::function<void()> onClose;
};

// helpview's window at (15, 10): 50 lines of 30 characters.
inline HelpListSetup HelpviewWindow() {
  HelpListSetup s;
  s.left = 15;
  s.top = 10;
  s.fillShift = 0;
  s.limits = {50, 30};
  return s;
}

// The modeler's help window, 80 pixels right of and 70 below helpview's, its
// grey fill reaching one pixel past the right and bottom edges: 50 lines of
// 52 characters.
inline HelpListSetup ModelerHelpWindow() {
  HelpListSetup s;
  s.left = 95;
  s.top = 80;
  s.fillShift = 1;
  s.limits = {50, 52};
  return s;
}

class HelpList {
 public:
  static constexpr int kRows = 13;

  HelpList(Dos& dos, MouseState& mouse, PushButtons& buttons, HelpListSetup setup);

  // The whole window, from its drawing to Esc or "X".
  void Run(std::string_view cp866FileName);

  // Makes the line visible and redraws the list, the cursor, the scroll bar
  // and the buttons. Always called with CurrentLine.
  void ShowList(int16_t line);
  // The scroll track and its thumb for CurrentLine.
  void DrawScrollBar();

  // The button handlers.
  void PageDown();     // "след": 24 lines on
  void PageUp();       // "пред": 24 lines back
  void RequestQuit();  // "X"
  void StepUp();       // up arrow: 2 lines back
  void StepDown();     // down arrow: 2 lines on

  // --- State --------------------------------------------------------------
  // The lines read; HelpLine(i) is line i, 1..LineCount.
  const std::vector<std::string>& HelpLines() const { return lines_; }
  const std::string& HelpLine(int i) const { return lines_.at(size_t(i - 1)); }
  int16_t LineCount() const { return int16_t(lines_.size()); }
  int16_t CurrentLine() const { return currentLine_; }
  int16_t TopLine() const { return topLine_; }
  bool QuitRequested() const { return quitRequested_; }
  uint8_t RememberedKey() const { return rememberedKey_; }
  const HelpListSetup& Setup() const { return setup_; }

 private:
  void DrawWindow();
  void ReadText(std::string_view cp866FileName);
  void DiscardKeys();
  void ServeKey();
  // CurrentLine moved by delta, kept within 1..LineCount (1 for an empty text).
  void MoveCursor(int delta);
  int X(int x) const { return x + dx_; }
  int Y(int y) const { return y + dy_; }

  Dos& dos_;
  MouseState& mouse_;
  PushButtons& buttons_;
  HelpListSetup setup_;
  int dx_;
  int dy_;
  std::vector<std::string> lines_;
  int16_t currentLine_ = 1;
  int16_t topLine_ = 1;
  bool quitRequested_ = false;
  uint8_t rememberedKey_ = 0;
};

}  // namespace grani
