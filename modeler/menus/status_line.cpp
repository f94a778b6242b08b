// The status line and the bouncing hint. All three drawing operations keep
// the caller's drawing colour and leave the fill style solid light grey.
#include "modeler/menus/status_line.h"

#include "platform/cp866.h"
#include "platform/dos.h"

namespace grani {

namespace {

constexpr auto kLabel = "послание : "_cp;  // 11 characters: messages start at x 98
constexpr int kTextY = 470;

}  // namespace

StatusLine::StatusLine(Dos& dos) : dos_(dos), hintText_("Пользуйтесь HELP`ом"_cp.str()) {}

void StatusLine::start() { lastTick_ = dos_.clock.Ticks(); }

void StatusLine::showStatus(std::string_view message) {
  Graph& g = dos_.graph;
  const int remembered = g.GetColor();
  g.SetColor(0);
  g.Line(0, 467, 640, 467);
  g.SetColor(15);
  g.Line(0, 468, 640, 468);
  // Only the message area is cleared; the label is drawn over its own pixels.
  g.SetFillStyle(SolidFill, 7);
  g.Bar(97, kTextY, 640, 479);
  g.SetColor(4);
  std::string line(kLabel.view());
  line += message;
  g.OutTextXY(10, kTextY, line);
  g.SetColor(remembered);
}

void StatusLine::drawHint(std::string_view text, int16_t x) {
  Graph& g = dos_.graph;
  const int remembered = g.GetColor();
  g.SetFillStyle(SolidFill, 7);
  g.Bar(97, kTextY, 640, 479);
  g.SetColor(4);
  g.OutTextXY(x, kTextY, text);
  if (x < 97) {
    // The hint ran into the label: wipe that part and put the label back.
    g.Bar(0, kTextY, 97, 479);
    g.OutTextXY(10, kTextY, kLabel);
  }
  g.SetColor(remembered);
}

void StatusLine::tickHint() {
  if (!kHintOn) return;
  const uint32_t now = dos_.clock.Ticks();
  if (holdTicks_ != 0) {
    if (now - holdStart_ < holdTicks_) return;
    holdTicks_ = 0;
  }
  if (now == lastTick_) return;
  const int16_t width = int16_t(8 * hintText_.size());
  if (kHintWrap) {
    if (int16_t(width + hintX_) > 90)
      hintX_ = int16_t(hintX_ - kHintStep);
    else
      hintX_ = 637;  // passed the label completely: start again at the right
  }
  if (kHintBounce) {
    if (hintX_ <= 96 || hintX_ >= int16_t(639 - width)) hintDir_ = int16_t(-hintDir_);
    hintX_ = int16_t(hintX_ + hintDir_);
  }
  drawHint(hintText_, hintX_);
  lastTick_ = now;
}

void StatusLine::holdHint(uint32_t ticks) {
  holdStart_ = dos_.clock.Ticks();
  holdTicks_ = ticks;
}

}  // namespace grani
