// The editor's menu bar: seven titles on the desk at the top of the screen,
// four of which open a pull-down menu. Menus are worked with the mouse only;
// a click is taken only while the pointer rests between two polls.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "modeler/menus/menu_desk.h"
#include "modeler/menus/menu_item.h"
#include "toolkit/helpers.h"
#include "toolkit/table.h"

namespace grani {

class Dos;
class EditCommands;
class FileCommands;
class HelpWindow;
class ObjectPlacement;
class MouseState;
class ViewMode;

// The pieces the titles and pull-down entries run, and the program's
// shutdown, run once Exit has been chosen and its pull-down has closed.
struct MenuCommands {
  FileCommands& files;
  EditCommands& edit;
  ObjectPlacement& placement;
  HelpWindow& help;
  ViewMode& viewMode;
  std::function<void()> shutdown;
};

class MenuBar {
 public:
  static constexpr int16_t kTitles = MenuDesk::kTitles;
  static constexpr int16_t kMaxPullDownItems = 6;
  using PullDown = Table1<MenuItem, kMaxPullDownItems>;

  // The commands' pieces are only bound here; nothing of them runs before
  // the first poll.
  MenuBar(Dos& dos, MouseState& mouse, MenuDesk& desk, MenuCommands commands)
      : dos_(dos), mouse_(mouse), desk_(desk), commands_(std::move(commands)) {}

  // At start-up: the whole screen light grey with the groove, then the seven
  // titles, each saving the desk under it. The desk repaints and destroys
  // them (MenuDesk).
  void buildMenuBar();
  // One turn of menu service: title highlighting, a click on a resting
  // pointer runs the title's handler, then the placement and exit requests
  // of the commands.
  void pollMenuBar();
  // Runs a pull-down of the n items just created, until the pointer leaves
  // it or an item is clicked; destroys the items, item n first.
  void runPullDown(PullDown& items, int16_t n);

  // Only inside this rectangle is the pointer on the menu bar; the lower rows
  // of the titles (y 15 to 19) lie outside it.
  Rect barArea{0, 0, 620, 14};
  int16_t currentTitle = 0;  // highlighted title, 0 for none
  // Where the pointer was at the last poll that saw it move; shared with the
  // pull-downs, so a pull-down's last position counts for the bar.
  int16_t lastPointerX = 0;
  int16_t lastPointerY = 0;

 private:
  // A pull-down entry: its label and what it runs, or null for an entry
  // with no function.
  struct Entry {
    std::string_view label;
    void (*command)(const MenuCommands&);
  };
  // A title's pull-down: its items created top first at the title's x.
  template <std::size_t N>
  void openPullDown(int16_t x, const Entry (&entries)[N]);
  void openFileMenu();
  void openEditMenu();
  void openObjectMenu();
  void openHelpMenu();

  Dos& dos_;
  MouseState& mouse_;
  MenuDesk& desk_;
  MenuCommands commands_;
};

}  // namespace grani
