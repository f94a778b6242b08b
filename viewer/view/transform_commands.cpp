// The commands that turn, spin, stretch and shrink the model, switch between
// outline and filled drawing, and nudge the selected vertex.
#include <cmath>

#include "platform/dos.h"
#include "platform/keys.h"
#include "toolkit/helpers.h"
#include "viewer/viewer.h"

namespace grani {

namespace {

constexpr int32_t kSpinStep = 6;
constexpr int kNudge = 3;

}  // namespace

double ScaleFactor(double e) { return std::exp(e * std::log(1.04)); }

void Viewer::TurnX(int32_t step) {
  View.AngleX = (View.AngleX + step) % 360;
  Redraw();
}

void Viewer::TurnY(int32_t step) {
  View.AngleY = (View.AngleY + step) % 360;
  Redraw();
}

void Viewer::TurnZ(int32_t step) {
  View.AngleZ = (View.AngleZ + step) % 360;
  Redraw();
}

void Viewer::Home() {
  View.AngleX = 0;
  View.AngleY = 0;
  View.AngleZ = 0;
  Redraw();
}

void Viewer::ToggleWire() {
  WireMode = !WireMode;
  Redraw();
}

// The key that ends the spin stays waiting: the main loop reads it next and
// acts on it, so Esc both stops the spin and ends the program.
void Viewer::Spin() {
  do {
    int32_t dX = 0, dY = 0, dZ = 0;
    switch (dos.random.Next(6)) {
      case 0: dZ = +kSpinStep; break;
      case 1: dZ = -kSpinStep; break;
      case 2: dX = +kSpinStep; break;
      case 3: dX = -kSpinStep; break;
      case 4: dY = +kSpinStep; break;
      default: dY = -kSpinStep; break;
    }
    const int n = dos.random.Next(2) == 0 ? 10 : 20;
    for (int k = 0; k <= n; ++k) {
      View.AngleX = (View.AngleX + dX) % 360;
      View.AngleY = (View.AngleY + dY) % 360;
      View.AngleZ = (View.AngleZ + dZ) % 360;
      Redraw();
      if (dos.keyboard.KeyPressed()) return;
    }
  } while (!dos.keyboard.KeyPressed());
}

// Each step takes off the factor the state stands for and applies the one of
// the new state, so repeated presses work from a nearly constant base rather
// than compounding their rounding.
void Viewer::ScaleUp(int16_t ViewPoint::*coordinate, double& state) {
  double p = ScaleFactor(state);
  for (int i = 1; i <= VertexCount; ++i) {
    int16_t& c = Vertices[i].*coordinate;
    c = int16_t(RoundAway(c / p));
  }
  state = state < 1.0 ? 1.0 : state + 1.0;
  p = ScaleFactor(state);
  for (int i = 1; i <= VertexCount; ++i) {
    int16_t& c = Vertices[i].*coordinate;
    c = int16_t(RoundAway(c * p));
  }
  Redraw();
}

void Viewer::ScaleDown(int16_t ViewPoint::*coordinate, double& state) {
  double q = ScaleFactor(1.0 / state);
  for (int i = 1; i <= VertexCount; ++i) {
    int16_t& c = Vertices[i].*coordinate;
    c = int16_t(RoundAway(c * q));
  }
  state = state <= 1.0 ? 1.0 / (1.0 / state + 1.0) : 1.0;
  q = ScaleFactor(1.0 / state);
  for (int i = 1; i <= VertexCount; ++i) {
    int16_t& c = Vertices[i].*coordinate;
    c = int16_t(RoundAway(c / q));
  }
  Redraw();
}

// The vertex gets the model coordinates that put it where it was drawn plus
// the offset, at its old depth: the screen position is taken back through the
// perspective scale, then the three turns are undone in reverse order.
void Viewer::NudgeVertex(uint8_t code) {
  int dx = 0, dy = 0;
  bool moved = true;
  switch (code) {
    case keys::Up.scan: dy = -kNudge; break;
    case keys::Down.scan: dy = +kNudge; break;
    case keys::Right.scan: dx = +kNudge; break;
    case keys::Left.scan: dx = -kNudge; break;
    default: moved = false; break;
  }
  ViewPoint& v = Vertices[SelectedVertex];
  const double k = PerspectiveScale(View, v.ry);
  v.rx = int16_t(RoundAway((View.CentreX - (v.sx + dx)) / k));
  v.rz = int16_t(RoundAway((View.CentreY - (v.sy + dy)) / k));
  const auto [z1, y1] = Trig.Rotate2D(-View.AngleZ, v.rz, v.ry);
  const auto [y2, x2] = Trig.Rotate2D(-View.AngleY, y1, v.rx);
  const auto [x3, z3] = Trig.Rotate2D(-View.AngleX, x2, z1);
  v.x = x3;
  v.y = y2;
  v.z = z3;
  if (moved) Redraw();
}

}  // namespace grani
