// The desk and the seven menu titles standing on it: the part of the menu
// bar that the help window and view mode repaint after a screen of their
// own. It is apart from the bar's commands so that those screens, which the
// bar's commands open, are built before the bar and never need it.
#pragma once

#include <cstdint>

#include "modeler/menus/menu_item.h"
#include "toolkit/table.h"

namespace grani {

class Graph;

class MenuDesk {
 public:
  static constexpr int16_t kTitles = 7;
  using Titles = Table1<MenuItem, kTitles>;

  explicit MenuDesk(Graph& graph) : graph_(graph) {}

  // The whole screen light grey with the groove under the menu bar.
  void paintDesk();
  // After a screen of its own (help window, view mode): the desk and the
  // seven titles drawn plain.
  void redrawMenuBar();
  // The titles put the desk back, the seventh first.
  void destroyMenuBar();

  // Created by the menu bar at start-up, each with its handler.
  Titles menuTitles;

 private:
  Graph& graph_;
};

}  // namespace grani
