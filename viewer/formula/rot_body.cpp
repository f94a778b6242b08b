// The surface of revolution of "rotbody" and the capture of its profile.
#include "viewer/formula/rot_body.h"

#include "platform/dos.h"
#include "viewer/formula/surface_rings.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"
#include "viewer/formula/model_sink.h"

namespace grani {

namespace {
// Turns a profile clicked beside a drawn axis into a closed surface of rings. RotBody passes the
// captured profile to BuildRotBody, which overwrites the model's vertices and faces, then has the
// model shown. Both steps rely on entry n + 1 repeating entry 1: it makes the last band lead back
// to the first ring.
constexpr uint16_t kLeftAlone = 1;
constexpr uint16_t kRightAlone = 2;
constexpr int kPointColour = 15;
constexpr int8_t kCullMark = 1;
}  // namespace

Profile CaptureProfile(Dos& dos, MouseState& mouse, PushButtons& buttons) {
  Graph& g = dos.graph;
  mouse.HideMouse();
  g.ClearDevice();
  buttons.DrawButtons();
  g.Line(kAxisColumn, 0, kAxisColumn, 400);
  mouse.ShowMouse();

  Profile profile;
  int16_t& n = profile.n;
  for (;;) {
    // The mouse is read first, whatever n is.
    if (mouse.ReadMouse() == kRightAlone && n > 0) break;
    if (n >= kMaxProfilePoints) break;
    if (mouse.ReadMouse() == kLeftAlone) {
      // Waits until the left button is no longer down alone, so that one long press counts as one
      // point.
      while (mouse.ReadMouse() == kLeftAlone) {
      }
      // Raised first because entries count from 1. A release at (400, 100) is stored as height 70,
      // radius 80.
      ++n;
      // The point is where the pointer was when the button came up.
      profile.entries[n] = ProfileEntry{int16_t(kZeroHeightRow - mouse.MouseY()), int16_t(mouse.MouseX() - kAxisColumn)};
      mouse.HideMouse();
      g.PutPixel(mouse.MouseX(), mouse.MouseY(), kPointColour);
      mouse.ShowMouse();
    }
    // Renewed on every turn, so the closing entry is in place whichever break ends the loop; at 14
    // points it fills slot 15, the last.
    profile.entries[n + 1] = profile.entries[1];
  }
  return profile;
}

void BuildRotBody(ModelSink& model, const Profile& profile) {
  const int n = profile.n;
  model.VertexCount = int16_t((n + 1) * kRotBodySteps);
  model.FaceCount = int16_t(n * kRotBodySteps);
  for (int i = 1; i <= n + 1; ++i) {
    const ProfileEntry& entry = profile.entries[i];
    for (int j = 1; j <= kRotBodySteps; ++j) {
      const RingPoint p = RingPointAt(j, kRotBodySteps, entry.radius);
      model.Vertices[(i - 1) * kRotBodySteps + j].Init(int16_t(p.a), int16_t(p.b), entry.height);
    }
  }
  BuildBandFaces(model, n + 1, kRotBodySteps, kCullMark);
}

void RotBody(Dos& dos, MouseState& mouse, PushButtons& buttons, ModelSink& model) {
  BuildRotBody(model, CaptureProfile(dos, mouse, buttons));
  model.ShowFromTheStart();
}

}  // namespace grani
