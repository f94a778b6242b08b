// The help window and About.
#include "modeler/menus/help_window.h"

#include "modeler/core/editor_screen.h"
#include "modeler/menus/menu_desk.h"
#include "modeler/menus/status_line.h"
#include "platform/dos.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {

void HelpWindow::openHelpWindow() {
  // No onUnreadable: a missing or unreadable file shows an empty list, and
  // the window runs until Esc or "X" as with any text.
  HelpListSetup setup = ModelerHelpWindow();
  setup.onClose = [this] {
    mouse_.HideMouse();
    buttons_.ClearButtons();
    desk_.redrawMenuBar();
    mouse_.ShowMouse();
    screen_.reloadRequested = 1;
  };
  list_.emplace(dos_, mouse_, buttons_, std::move(setup));
  list_->Run("phelp.hlp"_cp);
}

void HelpWindow::showHelpList(int16_t line) {
  if (list_) list_->ShowList(line);
}

void HelpWindow::drawHelpScrollBar() {
  if (list_) list_->DrawScrollBar();
}

void HelpWindow::showAbout() {
  StatusLine& status = status_;
  status.setHintText(kCreditText.str());
  // The hint carries on from where it stands. Only where the credit, longer
  // than the first hint, could never turn back (at or right of its turning
  // point, where the bounce would reverse on every tick and leave it cut off
  // by the screen's edge) is it brought in to just left of that point.
  const int16_t turn = int16_t(639 - 8 * int(kCreditText.size()));
  if (status.hintX() >= turn) status.setHintX(int16_t(turn - 1));
}

}  // namespace grani
