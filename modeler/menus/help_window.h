// The Help menu: the help window, the help list window over the editor screen
// showing "phelp.hlp" (its first 50 lines, 52 characters of each), closed by
// Esc or "X" with the editor repainted; and About, which puts a credit line in
// place of the moving hint.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "toolkit/help_list.h"

namespace grani {

class Dos;
class EditorScreen;
class MenuDesk;
class MouseState;
class PushButtons;
class StatusLine;

// The credit About puts in the hint line: one line of 39 characters.
inline constexpr auto kCreditText = "Редактор многогранных моделей, вер. 1.0"_cp;
static_assert(kCreditText.size() == 39);

class HelpWindow {
 public:
  HelpWindow(Dos& dos, MouseState& mouse, PushButtons& buttons, StatusLine& status, MenuDesk& desk, EditorScreen& screen)
      : dos_(dos), mouse_(mouse), buttons_(buttons), status_(status), desk_(desk), screen_(screen) {}

  // The whole window, from its drawing to Esc or "X"; then the desk and the
  // menu bar are repainted and the editor screen is rebuilt by the main loop.
  // A help text that cannot be read shows an empty list.
  void openHelpWindow();
  // While the window is open: the list, cursor, scroll bar and buttons for
  // the line (always helpCursor), and the scroll bar alone.
  void showHelpList(int16_t line);
  void drawHelpScrollBar();
  // The credit in place of the hint text, bounced from where the hint stood.
  void showAbout();

  // The window of the last opening (state kept until the next one).
  bool opened() const { return list_.has_value(); }
  const HelpList& list() const { return *list_; }
  const std::vector<std::string>& helpLines() const { return list_->HelpLines(); }
  int16_t helpLineCount() const { return list_->LineCount(); }
  int16_t helpCursor() const { return list_->CurrentLine(); }
  int16_t helpTop() const { return list_->TopLine(); }
  bool helpClosed() const { return list_->QuitRequested(); }
  uint8_t helpKey() const { return list_->RememberedKey(); }

 private:
  Dos& dos_;
  MouseState& mouse_;
  PushButtons& buttons_;
  StatusLine& status_;
  MenuDesk& desk_;
  EditorScreen& screen_;
  std::optional<HelpList> list_;
};

}  // namespace grani
