// The help window and About.
#include "modeler/menus/help_window.h"

#include "modeler/modeler.h"
#include "platform/dos.h"

namespace grani {

void HelpWindow::openHelpWindow() {
  Modeler& m = modeler_;
  // No onUnreadable: a missing or unreadable file shows an empty list, and
  // the window runs until Esc or "X" as with any text.
  HelpListSetup setup = ModelerHelpWindow();
  setup.onClose = [&m] {
    m.buttons.HideMouse();
    m.buttons.ClearButtons();
    m.menus.redrawMenuBar();
    m.buttons.ShowMouse();
    m.reloadRequested = 1;
  };
  list_.emplace(m.dos, m.buttons, std::move(setup));
  list_->Run("phelp.hlp"_cp);
}

void HelpWindow::showHelpList(int16_t line) {
  if (list_) list_->ShowList(line);
}

void HelpWindow::drawHelpScrollBar() {
  if (list_) list_->DrawScrollBar();
}

void HelpWindow::showAbout() {
  StatusLine& status = modeler_.status;
  status.setHintText(kCreditText.str());
  // The hint carries on from where it stands. Only where the credit, longer
  // than the first hint, could never turn back (at or right of its turning
  // point, where the bounce would reverse on every tick and leave it cut off
  // by the screen's edge) is it brought in to just left of that point.
  const int16_t turn = int16_t(639 - 8 * int(kCreditText.size()));
  if (status.hintX() >= turn) status.setHintX(int16_t(turn - 1));
}

// --- The Modeler's menu entries -------------------------------------------

void Modeler::openHelpWindow() { help.openHelpWindow(); }
void Modeler::showAbout() { help.showAbout(); }

}  // namespace grani
