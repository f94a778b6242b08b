// The help list window: layout, list, scroll bar, buttons and the key loop.
#include "toolkit/help_list.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "toolkit/helpers.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"

namespace grani {

HelpList::HelpList(Dos& dos, MouseState& mouse, PushButtons& buttons, HelpListSetup setup)
    : dos_(dos), mouse_(mouse), buttons_(buttons), setup_(std::move(setup)), dx_(setup_.left - 15), dy_(setup_.top - 10) {}

void HelpList::Run(std::string_view cp866FileName) {
  DrawWindow();
  ReadText(cp866FileName);
  DiscardKeys();
  rememberedKey_ = 0;
  currentLine_ = 1;
  topLine_ = 1;
  ShowList(1);
  quitRequested_ = false;
  Keyboard& keys = dos_.keyboard;
  if (keys.KeyPressed()) rememberedKey_ = keys.ReadKey();
  while (rememberedKey_ != keys::Esc.ascii && !quitRequested_) {
    buttons_.PollButtons();
    ServeKey();
  }
  if (setup_.onClose) setup_.onClose();
}

void HelpList::DrawWindow() {
  Graph& g = dos_.graph;
  const int f = setup_.fillShift;
  g.SetFillStyle(SolidFill, 7);
  g.Bar(X(15) + f, Y(10) + f, X(466) + f, Y(254) + f);
  g.SetColor(15);  // window top and left, list box bottom and right
  g.Line(X(15), Y(10), X(466), Y(10));
  g.Line(X(15), Y(10), X(15), Y(254));
  g.Line(X(18), Y(231), X(442), Y(231));
  g.Line(X(442), Y(28), X(442), Y(231));
  g.SetColor(0);  // window bottom and right, list box top and left
  g.Line(X(15), Y(254), X(466), Y(254));
  g.Line(X(466), Y(10), X(466), Y(254));
  g.Line(X(18), Y(28), X(442), Y(28));
  g.Line(X(18), Y(28), X(18), Y(231));
  g.SetColor(15);  // scroll box bottom and right
  g.Line(X(446), Y(231), X(462), Y(231));
  g.Line(X(462), Y(29), X(462), Y(231));
  g.SetColor(0);  // scroll box top and left
  g.Line(X(446), Y(28), X(462), Y(28));
  g.Line(X(446), Y(28), X(446), Y(231));
  g.SetColor(4);
  g.OutTextXY(X(20), Y(14), "П о м о щ ь"_cp);

  g.SetColor(15);
  buttons_.ClearButtons();
  buttons_.AddButton(int16_t(X(20)), int16_t(Y(237)), "след"_cp, [this] { PageDown(); });
  buttons_.AddButton(int16_t(X(60)), int16_t(Y(237)), "пред"_cp, [this] { PageUp(); });
  buttons_.AddButton(int16_t(X(448)), int16_t(Y(13)), "X"_cp, [this] { RequestQuit(); });
  buttons_.AddButton(int16_t(X(448)), int16_t(Y(30)), "↑"_cp, [this] { StepUp(); });
  buttons_.AddButton(int16_t(X(448)), int16_t(Y(217)), "↓"_cp, [this] { StepDown(); });
  buttons_.DrawButtons();
  mouse_.ShowMouse();
}

void HelpList::ReadText(std::string_view cp866FileName) {
  lines_.clear();
  HelpTextRead read = ReadHelpText(dos_.disk, cp866FileName, setup_.limits);
  if (read.ioError != 0) {
    if (setup_.onUnreadable) setup_.onUnreadable(read.ioError);
    return;  // the window runs on with an empty list
  }
  lines_ = std::move(read.lines);
}

void HelpList::DiscardKeys() {
  while (dos_.keyboard.KeyPressed()) dos_.keyboard.ReadKey();
}

// One waiting key: an extended key's second code counts. Every key still
// waiting after it is read too and becomes the remembered key, so an Esc
// among them ends the loop; only the first one moves the cursor.
void HelpList::ServeKey() {
  Keyboard& keyboard = dos_.keyboard;
  if (!keyboard.KeyPressed()) return;
  rememberedKey_ = keyboard.ReadKey();
  if (rememberedKey_ == 0) rememberedKey_ = keyboard.ReadKey();
  const uint8_t code = rememberedKey_;
  // Up and Down by their scan codes, which are also the codes of "H" and "P".
  const bool up = code == keys::Up.scan, down = code == keys::Down.scan;
  if (up) MoveCursor(-1);
  if (down) MoveCursor(+1);
  while (keyboard.KeyPressed()) rememberedKey_ = keyboard.ReadKey();
  if (up || down) ShowList(currentLine_);
}

void HelpList::MoveCursor(int delta) {
  int line = currentLine_ + delta;
  if (line > LineCount()) line = LineCount();
  if (line < 1) line = 1;
  currentLine_ = int16_t(line);
}

void HelpList::ShowList(int16_t line) {
  Graph& g = dos_.graph;
  mouse_.HideMouse();
  DrawScrollBar();
  if (topLine_ + 12 < line) {
    topLine_ = int16_t(line - 12);
  } else if (line < topLine_) {
    topLine_ = line;
  }
  const int last = std::min<int>(topLine_ + 12, LineCount());
  for (int i = topLine_; i <= last; ++i) {
    const int y = Y(30) + 16 * (i - topLine_);
    g.SetFillStyle(SolidFill, 7);
    g.Bar(X(19), y, X(437), y + 8);
    g.OutTextXY(X(20), y, lines_[size_t(i - 1)]);
  }
  // An empty text has no line to mark.
  if (LineCount() > 0) g.OutTextXY(X(20), Y(30) + 16 * (line - topLine_), "_"_cp);
  buttons_.DrawButtons();
  mouse_.ShowMouse();
}

void HelpList::DrawScrollBar() {
  Graph& g = dos_.graph;
  g.SetFillStyle(SolidFill, 7);
  g.Bar(X(447), Y(44), X(460), Y(215));
  // An empty text puts the thumb at the top of the track, where a long
  // text's first line has it.
  const int t = LineCount() > 0 ? RoundAway(currentLine_ * 160.0 / LineCount()) : 3;
  g.SetColor(15);
  g.Line(X(447), Y(t + 41), X(460), Y(t + 41));
  g.Line(X(447), Y(t + 41), X(447), Y(t + 55));
  g.SetColor(0);
  g.Line(X(447), Y(t + 55), X(460), Y(t + 55));
  g.Line(X(460), Y(t + 41), X(460), Y(t + 55));
  g.SetColor(15);
}

void HelpList::PageDown() {
  MoveCursor(+24);
  ShowList(currentLine_);
}

void HelpList::PageUp() {
  MoveCursor(-24);
  ShowList(currentLine_);
}

void HelpList::RequestQuit() { quitRequested_ = true; }

void HelpList::StepUp() {
  MoveCursor(-2);
  ShowList(currentLine_);
}

void HelpList::StepDown() {
  MoveCursor(+2);
  ShowList(currentLine_);
}

}  // namespace grani
