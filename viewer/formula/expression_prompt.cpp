// The "func" prompt band and its line editor.
#include "viewer/formula/expression_prompt.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "toolkit/cancel_text.h"
#include "toolkit/helpers.h"
#include "toolkit/saved_rectangle.h"
#include "toolkit/mouse_state.h"
#include "viewer/formula/expression/evaluator.h"

namespace grani {

namespace {

// Asks for one formula on the graphics screen and hands it to the evaluator unchecked.
// PromptExpression saves the pixels under its band, paints the band, runs ReadExpressionLine
// inside it and puts the pixels back. An Esc comes back as ordinary text, so nothing here tells it
// from a typed line.
constexpr auto kPromptText = "enter expression: "_cp;
constexpr int kLineBuffer = 255;
constexpr int kBandStart = 144;  // the prompt text's 18 cells of 8 pixels
constexpr int kBandEnd = 632;
constexpr int kCell = 8;

}  // namespace

std::string PromptExpression(Dos& dos, MouseState& mouse, const std::function<void()>& redraw) {
  Graph& g = dos.graph;
  const int x0 = RoundAway(g.GetMaxX() / 4.0);
  const int y0 = RoundAway(g.GetMaxY() / 4.0);
  // With GetMaxX at 639, x0 is 160 and the band would end at 792; the saved rectangle is cut to
  // 639.
  const int right = std::min(x0 + kBandEnd, int(g.GetMaxX()));

  // Without room on the heap for the rectangle the prompt still works; the
  // picture is then rebuilt instead of put back.
  SavedRectangle under;
  under.Save(dos, Rect{int16_t(x0), int16_t(y0 - 10), int16_t(right), int16_t(y0 + 10)}, WhenHeapShort::GoOn);
  mouse.HideMouse();
  g.SetFillStyle(SolidFill, g.GetBkColor());
  g.Bar(x0 + kBandStart, y0 - 10, x0 + kBandEnd, y0 + 10);
  g.SetColor(15);
  g.OutTextXY(x0, y0 - 5, kPromptText);
  mouse.ShowMouse();

  std::string line = ReadExpressionLine(dos, mouse, x0 + kBandStart, y0 - 5);

  if (!under.Restore()) redraw();
  return line;
}

std::string ReadExpressionLine(Dos& dos, MouseState& mouse, int x, int y) {
  Graph& g = dos.graph;
  // Filled with blanks because the echo prints the first 32 characters whatever stored is; only
  // the return cuts the text to its typed length.
  std::string buffer(kLineBuffer, ' ');
  int stored = 0;
  for (;;) {
    const uint8_t code = dos.keyboard.ReadKey();
    if (code == keys::Enter.ascii) break;
    // Tested before Esc and Backspace, so on a full line those keys also end it and the 253
    // characters are returned.
    if (stored == kExpressionKept) break;  // this key is dropped, whatever it is
    if (code == keys::Esc.ascii) return kCancelText.str();
    if (code == keys::Backspace.ascii) {
      if (stored > 0) {
        mouse.HideMouse();
        g.SetFillStyle(SolidFill, g.GetBkColor());
        // Clears the cell of the last character: with stored at 3, from x + 16 to x + 24.
        g.Bar(x + kCell * (stored - 1), y, x + kCell * stored, y + kCell);
        mouse.ShowMouse();
        buffer[size_t(stored - 1)] = ' ';
        --stored;
      }
    } else {
      buffer[size_t(stored)] = char(code);
      ++stored;
    }
    mouse.HideMouse();
    g.OutTextXY(x, y, std::string_view(buffer).substr(0, kExpressionShown));
    mouse.ShowMouse();
  }
  return buffer.substr(0, size_t(stored));
}

void AskExpression(Dos& dos, MouseState& mouse, Evaluator& evaluator, const std::function<void()>& redraw) {
  evaluator.SetCurrentExpression(PromptExpression(dos, mouse, redraw));
}

}  // namespace grani
