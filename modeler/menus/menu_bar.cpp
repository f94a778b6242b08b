// The menu bar: the desk, the seven titles, their pull-downs and the menu
// poll of the main loop.
#include "modeler/menus/menu_bar.h"

#include "modeler/menus/edit_commands.h"
#include "modeler/menus/file_commands.h"
#include "modeler/menus/help_window.h"
#include "modeler/menus/object_placement.h"
#include "modeler/menus/view_mode.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "toolkit/mouse_state.h"

namespace grani {

namespace {

// The main loop drives the menu through repeated polls that turn mouse positions into a
// highlighted title and a resting click into that title's handler. A handler either runs a command
// at once or creates a pull-down, which then keeps control in its own loop until it closes. Both
// loops share the last pointer position, and each takes a click only when that position has not
// changed since it was recorded. Placement and exit merely leave a request behind, which the poll
// serves after the pull-down has put the screen back.
constexpr int16_t kTitleY = 3;
constexpr int16_t kFirstItemY = 20;
// Equal to an item's height, so neighbours overlap by one row: item 1 covers y 20 to 36 and item 2
// covers y 36 to 52. hitItem returns the highest match, so y 36 belongs to item 2.
constexpr int16_t kItemStep = 16;

// Items of one pull-down are padded to one length, so they share x1 and x2.
constexpr auto kNew = "Новый            Alt-Н"_cp;
constexpr auto kOpen = "Открыть          Alt-О"_cp;
constexpr auto kClose = "Закрыть          Alt-З"_cp;
constexpr auto kSave = "Сохранить        Alt-С"_cp;
constexpr auto kSaveAs = "Сохранить как... Alt-К"_cp;
constexpr auto kExit = "Выход            Alt-В"_cp;

constexpr auto kUndo = "Отменить           Alt-О"_cp;
constexpr auto kRedo = "Повторить          Alt-О"_cp;
constexpr auto kCut = "Вырезать           Alt-З"_cp;
constexpr auto kCopy = "Копировать         Alt-С"_cp;
constexpr auto kPaste = "Вставить           Alt-К"_cp;
constexpr auto kClearSelection = "Очистить выделение Alt-В"_cp;

constexpr auto kMove = "Передвинуть        Alt-О"_cp;
constexpr auto kAdd = "Добавить           Alt-О"_cp;

constexpr auto kHelpWindow = "Вызов справки  Alt-H"_cp;
constexpr auto kAbout = "О программе    Alt-О"_cp;

}  // namespace

void MenuBar::buildMenuBar() {
  // At most one of the two pointers is set in a row; with both null the title still highlights,
  // but a click does nothing.
  struct Title {
    int16_t x;
    std::string_view label;
    void (MenuBar::*open)();                  // a pull-down, or null
    void (*command)(const MenuCommands&);  // a command run at once, or null
  };
  static constexpr auto kFile = "Файл"_cp;
  static constexpr auto kEdit = "Правка"_cp;
  static constexpr auto kObject = "Объект"_cp;
  static constexpr auto kPicture = "Рисунок"_cp;
  static constexpr auto kSettings = "Параметры"_cp;
  static constexpr auto kHelp = "Справка"_cp;
  static constexpr auto kView = "Просмотр"_cp;
  const Title titles[kTitles] = {
      {10, kFile, &MenuBar::openFileMenu, nullptr},
      {62, kEdit, &MenuBar::openEditMenu, nullptr},
      {124, kObject, &MenuBar::openObjectMenu, nullptr},
      {184, kPicture, nullptr, nullptr},  // no function
      {250, kSettings, nullptr, nullptr},  // no function
      {334, kHelp, &MenuBar::openHelpMenu, nullptr},
      {404, kView, nullptr, [](const MenuCommands& c) { c.viewMode.enterViewMode(); }},
  };

  barArea = {0, 0, 620, 14};
  // Must precede the titles, because each create saves the pixels under it and destroyMenuBar
  // later puts exactly those back.
  desk_.paintDesk();
  for (int16_t i = 1; i <= kTitles; ++i) {
    const Title& t = titles[i - 1];
    // The two pointers are captured by value because the titles array is gone once this method
    // returns.
    desk_.menuTitles[i].create(dos_, mouse_, t.x, kTitleY, t.label, [this, open = t.open, command = t.command] {
      if (open) (this->*open)();
      if (command) command(commands_);
    });
  }
  currentTitle = 0;
}

void MenuBar::pollMenuBar() {
  mouse_.ReadMouse();
  if (pointerInRect(mouse_, barArea)) {
    // A button pressed while the pointer is moving is not looked at in this turn; only the
    // highlight follows.
    if (mouse_.MouseX() != lastPointerX || mouse_.MouseY() != lastPointerY) {
      const int16_t k = hitItem(desk_.menuTitles, kTitles, mouse_);
      if (k > 0 && k != currentTitle) {
        if (currentTitle != 0) desk_.menuTitles[currentTitle].unhighlight();
        desk_.menuTitles[k].highlight();
        currentTitle = k;
      } else if (k == 0) {
        if (currentTitle != 0) desk_.menuTitles[currentTitle].unhighlight();
        currentTitle = 0;
      }
      lastPointerX = mouse_.MouseX();
      lastPointerY = mouse_.MouseY();
    } else if (currentTitle != 0 && mouse_.ReadMouse() == Mouse::Left) {
      // A click on a resting pointer: the handler runs after the release,
      // with its title still highlighted.
      while (mouse_.ReadMouse() != 0) {
      }
      // Run from a copy, so the callable outlives any change to the item's own handler while it
      // runs.
      const std::function<void()> handler = desk_.menuTitles[currentTitle].handler;
      if (handler) handler();
    }
  } else {
    if (currentTitle != 0) desk_.menuTitles[currentTitle].unhighlight();
    currentTitle = 0;
  }

  // Served here rather than in the entry's command, so the panel and the file prompt are drawn
  // after the pull-down's items are destroyed. runPlacement clears the request itself.
  if (commands_.placement.objectModeRequested) commands_.placement.runPlacement();
  if (commands_.files.exitRequested) commands_.shutdown();
}

// Needs n of at least 1 and items created top first with a common width, since the frame is taken
// from the corners of items 1 and n. The pointer is moved onto item 1 because a pointer still on
// the title would hit no item and close the menu on its first move. For File the frame starts at
// (10, 20), so the pointer goes to (25, 25), inside item 1.
void MenuBar::runPullDown(PullDown& items, int16_t n) {
  const Rect frame{items[1].x1, items[1].y1, items[n].x2, items[n].y2};
  // Mouse function 4: the pointer onto the first item.
  dos_.mouse.SetPosition(frame.x1 + 15, frame.y1 + 5);
  items[1].highlight();
  int16_t current = 1;
  bevelFrame(dos_.graph, frame, true);

  bool open = true;
  while (open) {
    mouse_.ReadMouse();
    if (mouse_.MouseX() != lastPointerX || mouse_.MouseY() != lastPointerY) {
      // Adjacent items share a row, so crossing from one to the next never
      // leaves the menu; leaving the items closes it.
      const int16_t k = hitItem(items, n, mouse_);
      if (k > 0 && k != current) {
        if (current != 0) items[current].unhighlight();
        items[k].highlight();
        current = k;
      } else if (k == 0) {
        if (current != 0) items[current].unhighlight();
        current = 0;
        // With current already 0, the unhighlight after the loop is skipped.
        open = false;
      }
      lastPointerX = mouse_.MouseX();
      lastPointerY = mouse_.MouseY();
    } else if (current != 0 && mouse_.ReadMouse() == Mouse::Left) {
      // Waits for the release, so the press is not still down when the command starts reading the
      // mouse itself.
      while (mouse_.ReadMouse() != 0) {
      }
      // The command runs with the pull-down still on the screen.
      const std::function<void()> handler = items[current].handler;
      // An entry without a function still has a handler, which does nothing, so clicking it just
      // closes the menu.
      if (handler) handler();
      open = false;
    }
  }
  if (current != 0) items[current].unhighlight();
  // Last created, first put back: the rectangle saved first goes back last.
  for (int16_t i = n; i >= 1; --i) items[i].destroy();
}

// Turns a fixed entry list into live items and stays in runPullDown until they are destroyed; the
// items live only as long as this call.
template <std::size_t N>
void MenuBar::openPullDown(int16_t x, const Entry (&entries)[N]) {
  static_assert(N <= kMaxPullDownItems);
  PullDown items;
  for (std::size_t i = 0; i < N; ++i) {
    const Entry& e = entries[i];
    // Creation order matters for the shared rows: item 2 saves y 36 with item 1's bottom edge
    // already on it. Destroying item 2 first brings that edge back, and item 1 then restores what
    // lay beneath it.
    items[long(i + 1)].create(dos_, mouse_, x, int16_t(kFirstItemY + kItemStep * int16_t(i)), e.label,
                              [this, command = e.command] {
                                if (command) command(commands_);
                              });
  }
  runPullDown(items, int16_t(N));
}

void MenuBar::openFileMenu() {
  static constexpr Entry kEntries[] = {
      {kNew, [](const MenuCommands& c) { c.files.newModel(); }},
      {kOpen, [](const MenuCommands& c) { c.files.openModel(); }},
      {kClose, nullptr},
      {kSave, [](const MenuCommands& c) { c.files.saveModel(); }},
      {kSaveAs, [](const MenuCommands& c) { c.files.saveModelAs(); }},
      {kExit, [](const MenuCommands& c) { c.files.exitProgram(); }},
  };
  // The x must match the File title's x in buildMenuBar for the pull-down to hang under it; the
  // other menus repeat their titles' x in the same way.
  openPullDown(10, kEntries);
}

void MenuBar::openEditMenu() {
  // Only the undo does something; the other five entries have no function.
  static constexpr Entry kEntries[] = {
      {kUndo, [](const MenuCommands& c) { c.edit.undoLastEdit(); }},
      {kRedo, nullptr},
      {kCut, nullptr},
      {kCopy, nullptr},
      {kPaste, nullptr},
      {kClearSelection, nullptr},
  };
  openPullDown(62, kEntries);
}

void MenuBar::openObjectMenu() {
  // Both commands only set flags; the work starts at the end of the same poll, once this pull-down
  // has closed.
  static constexpr Entry kEntries[] = {
      {kMove, [](const MenuCommands& c) { c.placement.requestMove(); }},
      {kAdd, [](const MenuCommands& c) { c.placement.requestAdd(); }},
  };
  openPullDown(124, kEntries);
}

void MenuBar::openHelpMenu() {
  // The help window runs to its end inside the handler, before the items are destroyed. Its
  // closing repaints the desk, and the items then put their saved pixels back over it.
  static constexpr Entry kEntries[] = {
      {kHelpWindow, [](const MenuCommands& c) { c.help.openHelpWindow(); }},
      {kAbout, [](const MenuCommands& c) { c.help.showAbout(); }},
  };
  openPullDown(334, kEntries);
}

}  // namespace grani
