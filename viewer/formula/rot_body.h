// "rotbody": a profile of up to 14 points clicked on the screen, turned about
// the vertical z axis into one ring of 15 points per profile point, the first
// ring repeated at the end so that the surface is closed.
#pragma once

#include <cstdint>

#include "toolkit/table.h"

namespace grani {

class Dos;
class MouseState;
class PushButtons;
struct ModelSink;

inline constexpr int kRotBodySteps = 15;      // points per ring
inline constexpr int kMaxProfilePoints = 14;  // the capture ends by itself after these
inline constexpr int kAxisColumn = 320;       // screen column of the axis: radius 0
inline constexpr int kZeroHeightRow = 170;    // screen row of height 0

struct ProfileEntry {
  int16_t height = 0;
  int16_t radius = 0;
};

// n points; entry n + 1 holds a copy of entry 1.
struct Profile {
  int16_t n = 0;
  Table1<ProfileEntry, kMaxProfilePoints + 1> entries;
};

// Clears the page, draws the panel (inactive) and the axis, and takes left
// clicks as profile points (each marked with a white pixel where the button
// was released) until a right click after the first point, or the 14th point.
Profile CaptureProfile(Dos& dos, MouseState& mouse, PushButtons& buttons);

// Writes the surface of the profile as the model: (n + 1) × 15
// vertices, n × 15 faces with cull mark 1.
void BuildRotBody(ModelSink& model, const Profile& profile);

// The "rotbody" command: capture, build, angles to 0, redraw.
void RotBody(Dos& dos, MouseState& mouse, PushButtons& buttons, ModelSink& model);

}  // namespace grani
