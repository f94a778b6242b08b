// Shared helpers: rectangle test, bevel frame, file test, rounding.
#include "toolkit/helpers.h"

#include <cmath>

#include "platform/disk.h"
#include "platform/graph.h"
#include "toolkit/mouse_state.h"

namespace grani {

bool pointerInRect(const MouseState& mouse, const Rect& r) { return pointInRect(mouse.MouseX(), mouse.MouseY(), r); }

void bevelFrame(Graph& graph, const Rect& r, bool raised) {
  graph.SetColor(raised ? 15 : 0);
  graph.Line(r.x1, r.y1, r.x2, r.y1);
  graph.Line(r.x1, r.y1, r.x1, r.y2);
  // These two lines are drawn last and share the corners (x2, y1) and (x1, y2) with the first
  // pair, so both corners end in the second colour.
  graph.SetColor(raised ? 0 : 15);
  graph.Line(r.x2, r.y2, r.x2, r.y1);
  graph.Line(r.x2, r.y2, r.x1, r.y2);
}

bool fileExists(const Disk& disk, std::string_view cp866Name) { return disk.NameIsTaken(cp866Name); }

int32_t RoundAwayOutOfRange(double value) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double r = std::round(value);  // halves away from zero
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  // RoundAway sends no value this far; a direct call within the range does, so 2.5 gives 3 and
  // -2.5 gives -3.
  return int32_t(r);
}

}  // namespace grani
