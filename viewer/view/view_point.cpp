// ViewPoint: rotation by the three view angles and perspective projection.
#include "viewer/view/view_point.h"

#include <cstdlib>

#include "toolkit/helpers.h"
#include "viewer/view/view_trig.h"

namespace grani {

// Turns a point by three angles, each turn working on the rounded output of the one before, then
// scales it by its final depth.
double PerspectiveScale(const ViewParameters& view, int16_t ry) {
  const int eye = view.PlaneDistance + view.EyeDistance;
  if (eye == ry) return 1.0;
  return double(view.EyeDistance) / double(std::abs(eye - ry));
}

void ViewPoint::Transform(const ViewParameters& view, const ViewTrig& trig) {
  // NudgeVertex undoes these turns in reverse, so their order and pairing must match there.
  const auto [rx1, rz1] = trig.Rotate2D(view.AngleX, x, z);
  const auto [ry2, rx2] = trig.Rotate2D(view.AngleY, y, rx1);
  const auto [rz3, ry3] = trig.Rotate2D(view.AngleZ, rz1, ry2);
  rx = rx2;
  ry = ry3;
  rz = rz3;
  const double k = PerspectiveScale(view, ry);
  // Subtracting puts positive rx left of the centre: CentreX 320, rx 100 and k 0.5 give sx 270.
  sx = int16_t(view.CentreX - RoundAway(rx * k));
  sy = int16_t(view.CentreY - RoundAway(rz * k));
}

}  // namespace grani
