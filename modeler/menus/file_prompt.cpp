// The file-name prompt box and its one-line field.
#include "modeler/menus/file_prompt.h"

#include "platform/dos.h"
#include "toolkit/mouse_state.h"

namespace grani {

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kBackspace = 8;
constexpr int kGrey = 7;

}  // namespace

void FilePrompt::drawBox() {
  Graph& g = dos_.graph;
  g.SetFillStyle(SolidFill, kGrey);
  g.Bar(kBox.x1, kBox.y1, kBox.x2, kBox.y2);
  bevelFrame(g, kBox, true);
  // The field: cleared, then sunk into the panel.
  g.Bar(159, 124, 254, 135);
  bevelFrame(g, Rect{157, 124, 254, 135}, false);
  g.SetColor(0);
  g.OutTextXY(16, 125, "enter file name : "_cp);
}

std::string FilePrompt::promptFileName(NameRule rule) {
  Dos& dos = dos_;
  MouseState& mouse = mouse_;
  Graph& g = dos.graph;

  const uint32_t bytes = Graph::ImageSize(kBox.x1, kBox.y1, kBox.x2, kBox.y2);
  if (!dos.heap.Obtain(bytes)) {
    g.CloseGraph();
    dos.console.WriteLine("screen not saved - no free memory"_cp);
    dos.console.Exit(1);
  }
  Image under;
  g.GetImage(kBox.x1, kBox.y1, kBox.x2, kBox.y2, under);

  std::string name;
  for (;;) {
    mouse.HideMouse();
    drawBox();
    mouse.ShowMouse();
    name = editLine(kFieldX, kFieldY);
    if (isCancel(name)) break;
    if (!name.empty()) {
      const bool exists = fileExists(dos.disk, name);
      if (rule == NameRule::mustExist ? exists : !exists) break;
    }
    // Not a name for this command: the box again with an empty field.
  }

  mouse.HideMouse();
  g.PutImage(kBox.x1, kBox.y1, under, NormalPut);
  dos.heap.Release(bytes);
  mouse.ShowMouse();
  return name;
}

std::string FilePrompt::editLine(int16_t x, int16_t y) {
  Graph& g = dos_.graph;
  Keyboard& keys = dos_.keyboard;
  std::string buffer(kFieldLength, ' ');
  int p = 1;  // the cell the next character goes to

  uint8_t key = keys.ReadKey();
  while (key != kEnter && p <= kFieldLength) {
    if (key == kBackspace) {
      if (p > 1) {
        --p;
        g.SetFillStyle(SolidFill, kGrey);
        g.Bar(x + 8 * (p - 1), y, x + 8 * p, y + 8);
        buffer[size_t(p - 1)] = ' ';
      }
    } else if (key == kEsc) {
      return kCancelName.str();
    } else if (key == 0) {
      keys.ReadKey();  // an extended key's second code: ignored
    } else {
      buffer[size_t(p - 1)] = char(key);
      ++p;
    }
    // Drawn over the old text: only Backspace clears a cell.
    g.OutTextXY(x, y, buffer);
    key = keys.ReadKey();
  }
  return buffer.substr(0, size_t(p - 1));
}

}  // namespace grani
