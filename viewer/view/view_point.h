// The viewer's vertex, ViewPoint: model coordinates, the rotated coordinates
// and screen position of the last Transform, and the view parameters that
// Transform works with (where the picture sits, the eye, the three angles).
#pragma once

#include <cstdint>

namespace grani {

class ViewTrig;

// The point module's parameters, set by the viewer's start-up; the angles are
// changed by the turn commands and reset by "home" and the generators.
struct ViewParameters {
  int16_t CentreX = 0;        // screen x of every point with rx = 0
  int16_t CentreY = 0;        // screen y of every point with rz = 0
  int16_t PlaneDistance = 0;  // depth at which the projection scale is 1
  int16_t EyeDistance = 0;    // the eye sits at PlaneDistance + EyeDistance
  int32_t AngleX = 0;         // whole degrees, kept within -359..359
  int32_t AngleY = 0;
  int32_t AngleZ = 0;
};

class ViewPoint {
 public:
  ViewPoint() = default;
  virtual ~ViewPoint() = default;
  ViewPoint(const ViewPoint&) = default;
  ViewPoint& operator=(const ViewPoint&) = default;

  // Stores the model coordinates; the other fields keep what they held until
  // the next Transform.
  void Init(int16_t x0, int16_t y0, int16_t z0) {
    x = x0;
    y = y0;
    z = z0;
  }

  // Turns the point by AngleX (x-z plane), then AngleY (y-x), then AngleZ
  // (z-y), and projects it: rx across the screen, rz up it, ry the depth
  // growing towards the eye.
  virtual void Transform(const ViewParameters& view, const ViewTrig& trig);

  int16_t x = 0, y = 0, z = 0;
  int16_t sx = 0, sy = 0;
  int16_t rx = 0, ry = 0, rz = 0;
};

// The perspective scale at depth ry: EyeDistance / |PlaneDistance +
// EyeDistance - ry|, and 1 for a point exactly at the eye.
double PerspectiveScale(const ViewParameters& view, int16_t ry);

}  // namespace grani
