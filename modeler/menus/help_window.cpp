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

void HelpWindow::showAbout() { modeler_.status.setHintText(kCreditText.str()); }

// --- The Modeler's menu entries -------------------------------------------

void Modeler::openHelpWindow() { help.openHelpWindow(); }
void Modeler::showAbout() { help.showAbout(); }

}  // namespace grani
