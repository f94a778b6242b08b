// The file-name prompt box and its one-line field.
#include "modeler/menus/file_prompt.h"

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "toolkit/mouse_state.h"
#include "toolkit/saved_rectangle.h"

namespace grani {

namespace {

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

  SavedRectangle under;
  under.Save(dos, kBox, WhenHeapShort::EndProgram);

  std::string name;
  for (;;) {
    mouse.HideMouse();
    drawBox();
    mouse.ShowMouse();
    name = editLine(kFieldX, kFieldY);
    if (IsCancel(name)) break;
    if (!name.empty()) {
      const bool exists = fileExists(dos.disk, name);
      if (rule == NameRule::mustExist ? exists : !exists) break;
    }
    // Not a name for this command: the box again with an empty field.
  }

  under.Restore();
  return name;
}

std::string FilePrompt::editLine(int16_t x, int16_t y) {
  Graph& g = dos_.graph;
  Keyboard& keys = dos_.keyboard;
  std::string buffer(kFieldLength, ' ');
  int p = 1;  // the cell the next character goes to

  uint8_t key = keys.ReadKey();
  while (key != keys::Enter.ascii && p <= kFieldLength) {
    if (key == keys::Backspace.ascii) {
      if (p > 1) {
        --p;
        g.SetFillStyle(SolidFill, kGrey);
        g.Bar(x + 8 * (p - 1), y, x + 8 * p, y + 8);
        buffer[size_t(p - 1)] = ' ';
      }
    } else if (key == keys::Esc.ascii) {
      return kCancelText.str();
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
