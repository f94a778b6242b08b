// The modeler in scenario tests: its runs (the shared runner and its entry),
// script pieces for the menus, the prompt, vertex adding and face capture;
// what the editor leaves free on the heap; and the status line as the
// modeler draws it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "modeler/modeler.h"
#include "modeler/modeler_program.h"
#include "platform/cp866.h"
#include "platform/graph.h"
#include "platform/heap.h"
#include "tests/support/picture.h"
#include "tests/support/program_run.h"

namespace grani::testing {

// --- Script pieces ----------------------------------------------------------

inline std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y) + "\n"; }

// The menu bar takes a click only on a resting pointer: rest near the title,
// then click on it.
inline std::string Title(int titleX) {
  return "move " + At(titleX + 3, 8) + "wait 30\nclick " + At(titleX, 10) + "wait 30\n";
}

// A pull-down entry: the title, then item (1 = top) of its pull-down.
inline std::string Menu(int titleX, int item) {
  const int y = 20 + 16 * (item - 1) + 8;
  return Title(titleX) + "move " + At(titleX + 20, y) + "wait 30\nclick " + At(titleX + 20, y) + "wait 30\n";
}

namespace menu {
constexpr int kFile = 10, kEdit = 62, kObject = 124, kHelp = 334, kView = 404;
inline std::string New() { return Menu(kFile, 1); }
inline std::string Open() { return Menu(kFile, 2); }
inline std::string Save() { return Menu(kFile, 4); }
inline std::string SaveAs() { return Menu(kFile, 5); }
inline std::string Exit() { return Menu(kFile, 6); }
inline std::string Undo() { return Menu(kEdit, 1); }
inline std::string Move() { return Menu(kObject, 1); }
inline std::string Add() { return Menu(kObject, 2); }
inline std::string HelpWindow() { return Menu(kHelp, 1); }
inline std::string About() { return Menu(kHelp, 2); }
inline std::string ViewMode() { return Title(kView); }
}  // namespace menu

// A name typed into the prompt and Enter.
inline std::string Name(const std::string& utf8) { return "type " + utf8 + "\nkey Enter\nwait 30\n"; }

// Where a vertex with x, y a multiple of 8 shows in view 2 (x grows to the
// left, y downwards, scale 30), and the row of view 1 for its z.
inline int View2X(int x) { return 150 - x * 30 / 80; }
inline int View2Y(int y) { return 348 + y * 30 / 80; }
inline int View1Y(int z) { return 125 - z * 30 / 80; }

// Vertex adding: a click in view 2 for x and y, a second in view 1 for z.
inline std::string VertexByClicks(int x, int y, int z) {
  return "click " + At(View2X(x), View2Y(y)) + "wait 30\nclick " + At(100, View1Y(z)) + "wait 50\n";
}

// Face capture: a right click, the picks in view 2, a right click.
inline std::string CaptureInView2(std::initializer_list<std::pair<int, int>> xy) {
  std::string s = "click 600 400 right\nwait 30\n";
  for (auto [x, y] : xy) s += "click " + At(View2X(x), View2Y(y)) + "wait 30\n";
  return s + "click 600 400 right\nwait 50\n";
}

// Everything above the groove of the status line, which the hint changes.
constexpr int kAboveStatus = 466;

// --- The heap ---------------------------------------------------------------

// What the store and the menus leave free on the heap while the editor runs.
inline uint64_t StoreBytes() {
  return 2 * ModelStore::kTrigTableBytes + ModelStore::kOrientationBytes + ModelStore::kDepthKeysBytes +
         ModelStore::kDrawOrderBytes;
}
inline uint64_t TitleBytes() {
  uint64_t titles = 0;
  for (const char* t : {"Файл", "Правка", "Объект", "Рисунок", "Параметры", "Справка", "Просмотр"})
    titles += Graph::ImageSize(0, 0, 8 * int(cp866::FromUtf8(t).size() + 1), 16);
  return titles;
}
inline uint64_t EditorHeapFree() { return Heap::kDefaultBytes - StoreBytes() - TitleBytes(); }

// --- The status line --------------------------------------------------------

// The status line as showStatus leaves it with this message, over a grey row.
inline Picture StatusReference(const Picture& page, std::string_view cp866Message) {
  return DrawnOver(page, [&](Graph& g) {
    g.SetFillStyle(SolidFill, 7);
    g.Bar(0, 470, 639, 479);
    g.SetColor(4);
    g.OutTextXY(10, 470, "послание : "_cp.str() + std::string(cp866Message));
  });
}

}  // namespace grani::testing
