// Fixed models for measuring, made by code so every run draws the same
// pixels: tori of quadrilateral faces loaded into a viewer (a full Redraw a
// frame) or into the editor (renderRotated, redrawViews, the view mode's
// picture). No randomness, no files.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>

#include "backends/headless/headless_backend.h"
#include "modeler/modeler.h"
#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "toolkit/helpers.h"
#include "viewer/viewer.h"

namespace grani::bench {

// A viewer with its start-up done and its model replaced by a torus of
// `around` x `sides` faces (each a closed quadrilateral of five indices) and
// radii 120 and 45 times `scale`: 40 x 20 fills both tables. Turned to 30 /
// -20 degrees and drawn once, so the draw order is already sorted.
struct ViewerTorus {
  HeadlessBackend backend{""};
  Dos dos{backend};
  std::unique_ptr<Viewer> viewer = std::make_unique<Viewer>(dos);

  ViewerTorus(bool wire, int around = 40, int sides = 20, double scale = 1.0) {
    Viewer& v = *viewer;
    v.StartUp();  // whatever model it finds is replaced below
    const double pi = std::numbers::pi;
    const double major = 120 * scale, minor = 45 * scale;
    for (int i = 0; i < around; ++i)
      for (int j = 0; j < sides; ++j) {
        const double a = 2 * pi * i / around, b = 2 * pi * j / sides;
        const double r = major + minor * std::cos(b);
        v.Vertices[i * sides + j + 1].Init(int16_t(RoundAway(r * std::cos(a))), int16_t(RoundAway(minor * std::sin(b))),
                                           int16_t(RoundAway(r * std::sin(a))));
      }
    v.VertexCount = int16_t(around * sides);
    v.FaceCount = int16_t(around * sides);
    for (int i = 0; i < around; ++i)
      for (int j = 0; j < sides; ++j) {
        const int f = i * sides + j + 1;
        const int k = f, q = i * sides + (j + 1) % sides + 1;
        const int next = sides * ((i + 1) % around);
        Face& face = v.Faces[f];
        face.colour = int16_t(9 + i % 6);
        face.count = 5;
        const int idx[] = {k, q, next + (q - 1) % sides + 1, next + j + 1, k};
        for (int s = 1; s <= 5; ++s) face.index[s] = int16_t(idx[s - 1]);
        v.DrawOrder[f] = int16_t(f);
        v.CullMarks[f] = -1;
      }
    v.WireMode = wire;
    v.View.AngleX = 30;
    v.View.AngleY = -20;
    v.Redraw();
  }

  // Pixels of the last picture that are not background (faces and panel).
  int DrawnPixels() const {
    const uint8_t* p = dos.graph.PagePixels(dos.graph.GetVisualPage());
    int n = 0;
    for (int i = 0; i < dos.graph.Width() * dos.graph.Height(); ++i) n += p[i] != 0;
    return n;
  }
};

// A machine with no input and a clock that stands still.
class IdleBackend : public Backend {
 public:
  void Attach(const ScreenView&, InputSink&) override {}
  void Poll(ServiceCall) override {}
  void WaitForInput() override {}
  void PresentNow() override {}
  uint64_t NowMicros() override { return 0; }
};

// Appends to the editor's tables a torus of around x tube vertices and as many
// closed quadrilateral faces, every face painted (cull mark -1), in colours
// 1..15 by turns.
inline void AddTorus(ModelStore& s, int around, int tube, double major, double minor) {
  const int16_t first = s.vertexCount;
  for (int i = 0; i < around; ++i)
    for (int j = 0; j < tube; ++j) {
      const double a = 2 * std::numbers::pi * i / around, b = 2 * std::numbers::pi * j / tube;
      const double r = major + minor * std::cos(b);
      s.addVertex(int16_t(std::lround(r * std::cos(a))), int16_t(std::lround(r * std::sin(a))),
                  int16_t(std::lround(minor * std::sin(b))));
    }
  const auto at = [&](int i, int j) { return int16_t(first + (i % around) * tube + (j % tube) + 1); };
  for (int i = 0; i < around; ++i)
    for (int j = 0; j < tube; ++j) {
      Face& f = s.faces[++s.faceCount];
      f.colour = int16_t(1 + s.faceCount % 15);
      f.count = 5;
      f.index[1] = at(i, j);
      f.index[2] = at(i + 1, j);
      f.index[3] = at(i + 1, j + 1);
      f.index[4] = at(i, j + 1);
      f.index[5] = at(i, j);
      s.cullMarks[s.faceCount] = -1;
    }
}

// The editor after start-up's tables and views, holding a torus of 1000
// vertices and 1000 quadrilateral faces (both tables full), every face
// painted. Radii that keep the whole torus inside the projection views at
// their start scale, as a model built by clicking in them is.
struct EditorTorus {
  static constexpr int kAround = 40, kTube = 25;  // 40 x 25 = 1000
  static constexpr double kMajor = 170, kMinor = 70;

  IdleBackend backend;
  std::ostringstream out;
  Dos dos{backend, Options(out)};
  std::unique_ptr<Modeler> modeler = std::make_unique<Modeler>(dos);

  static DosOptions Options(std::ostream& out) {
    DosOptions o;
    o.out = &out;
    return o;
  }

  EditorTorus() {
    Modeler& m = *modeler;
    m.store.startUp();
    dos.graph.InitGraph();
    m.views.initViews();
    AddTorus(m.store, kAround, kTube, kMajor, kMinor);
  }

  // One rotating-view picture in its editor viewport, turned one key step.
  void RenderRotatedStep() {
    RotatingView& r = modeler->rotation;
    r.angleY = (r.angleY + RotatingView::kAngleStep) % 360;
    r.renderRotated();
  }

  // The view mode's state without its loop: the 640 x 350 mode with two
  // pages, the mode's projection values and its eight buttons.
  void EnterViewModeState() {
    Modeler& m = *modeler;
    RotatingView& r = m.rotation;
    m.dos.graph.SetGraphMode(VGAMed);
    r.angleY = r.angleZ = r.angleX = 0;
    r.pictureCentreX = ViewMode::kCentreX;
    r.pictureCentreY = ViewMode::kCentreY;
    r.viewDistance = r.focalDistance = ViewMode::kDistance;
    m.buttons.ClearButtons();
    const char* labels[] = {"+", "-", "+", "-", "+", "-"};
    for (int i = 0; i < 6; ++i) m.buttons.AddButton(int16_t(i % 2 ? 20 : 5), int16_t(5 + 15 * (i / 2)), labels[i], [] {});
    m.buttons.AddButton(5, 50, "авто"_cp, [] {});
    m.buttons.AddButton(5, 65, "назад"_cp, [] {});
    m.buttons.DrawButtons();
    m.mouse.ShowMouse();
  }

  // One picture of the view mode's spin: 6 degrees about y, then
  // flipAndRender (hidden page cleared, faces, buttons, shown).
  void FlipAndRenderStep() {
    RotatingView& r = modeler->rotation;
    r.angleY = (r.angleY + ViewMode::kSpinStep) % 360;
    modeler->viewMode.flipAndRender();
  }

  // All four editor pictures redrawn, the model turned one key step.
  void RedrawViewsStep() {
    Modeler& m = *modeler;
    for (int i = 1; i <= ProjectionViews::kViews; ++i) m.views.views[i].dirty = 1;
    m.screen.rotatedViewDirty = 1;
    m.rotation.angleY = (m.rotation.angleY + RotatingView::kAngleStep) % 360;
    m.screen.redrawViews();
  }
};

}  // namespace grani::bench
