// The surface of revolution of "rotbody" and the capture of its profile.
#include "viewer/formula/rot_body.h"

#include "platform/dos.h"
#include "viewer/formula/surface_rings.h"
#include "viewer/viewer.h"

namespace grani {

namespace {
constexpr uint16_t kLeftAlone = 1;
constexpr uint16_t kRightAlone = 2;
constexpr int kPointColour = 15;
constexpr int8_t kCullMark = 1;
}  // namespace

Profile CaptureProfile(Viewer& viewer) {
  Graph& g = viewer.dos.graph;
  MouseState& mouse = viewer.mouse;
  mouse.HideMouse();
  g.ClearDevice();
  viewer.buttons.DrawButtons();
  g.Line(kAxisColumn, 0, kAxisColumn, 400);
  mouse.ShowMouse();

  Profile profile;
  int16_t& n = profile.n;
  for (;;) {
    // The mouse is read first, whatever n is.
    if (mouse.ReadMouse() == kRightAlone && n > 0) break;
    if (n >= kMaxProfilePoints) break;
    if (mouse.ReadMouse() == kLeftAlone) {
      while (mouse.ReadMouse() == kLeftAlone) {
      }
      ++n;
      // The point is where the pointer was when the button came up.
      profile.entries[n] = ProfileEntry{int16_t(kZeroHeightRow - mouse.MouseY()), int16_t(mouse.MouseX() - kAxisColumn)};
      mouse.HideMouse();
      g.PutPixel(mouse.MouseX(), mouse.MouseY(), kPointColour);
      mouse.ShowMouse();
    }
    profile.entries[n + 1] = profile.entries[1];
  }
  return profile;
}

void BuildRotBody(Viewer& viewer, const Profile& profile) {
  const int n = profile.n;
  viewer.VertexCount = int16_t((n + 1) * kRotBodySteps);
  viewer.FaceCount = int16_t(n * kRotBodySteps);
  for (int i = 1; i <= n + 1; ++i) {
    const ProfileEntry& entry = profile.entries[i];
    for (int j = 1; j <= kRotBodySteps; ++j) {
      const RingPoint p = RingPointAt(j, kRotBodySteps, entry.radius);
      viewer.Vertices[(i - 1) * kRotBodySteps + j].Init(int16_t(p.a), int16_t(p.b), entry.height);
    }
  }
  BuildBandFaces(viewer, n + 1, kRotBodySteps, kCullMark);
}

void RotBody(Viewer& viewer) {
  BuildRotBody(viewer, CaptureProfile(viewer));
  viewer.View.AngleX = 0;
  viewer.View.AngleY = 0;
  viewer.View.AngleZ = 0;
  viewer.Redraw();
}

}  // namespace grani
