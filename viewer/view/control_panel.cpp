// The viewer's start-up and shutdown, its panel of 19 buttons, the page-
// flipped Redraw, and the main loop with its key table, vertex picking and
// the selection marker.
#include <algorithm>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "viewer/formula/function_surface.h"
#include "viewer/formula/rot_body.h"
#include "viewer/viewer.h"

namespace grani {

namespace {

constexpr int32_t kTurnStep = 8;
constexpr int kPickReach = 5;         // pixels either way around a vertex
constexpr int kMarkerArm = 12;
constexpr int kMarkerRadius = 10;
constexpr auto kDefaultModel = "spiral.pln"_cp;

}  // namespace

Viewer::Viewer(Dos& d) : dos(d), mouse(d), buttons(d, mouse) {}

void Viewer::Run() {
  StartUp();
  MainLoop();
  ShutDown();
}

void Viewer::StartUp() {
  dos.SetCloseHandler([this] {
    ShutDown();
    dos.console.Exit(0);
  });

  // 1. Tables first, before graphics, so a short heap ends in text mode.
  if (!Trig.Build(dos.heap)) {
    dos.console.WriteLine("no free memory for (co)sine table"_cp);
    dos.console.Exit(1);
  }
  // The expression evaluator's operator and function tables were built with
  // the Viewer (its member evaluator).

  // 2. The mode below the detected one: 640 x 350 with two pages.
  const int16_t detected = dos.graph.InitGraph();
  dos.graph.SetGraphMode(int16_t(detected - 1));

  // 3.-5. Progress texts on page 0, which stays in view until the first
  // picture is shown on page 1.
  dos.graph.OutText("☺ reading..."_cp);
  const std::string parameter = dos.ParamStr(1);
  LoadModel(parameter.empty() ? kDefaultModel.view() : std::string_view(parameter));
  dos.graph.OutText("☺ creating..."_cp);

  // 6.
  View.AngleX = 0;
  View.AngleY = 0;
  View.AngleZ = 0;
  View.CentreX = 320;
  View.CentreY = 140;
  View.PlaneDistance = 100;
  View.EyeDistance = 200;

  // 7.-8.
  RegisterPanel();
  mouse.ShowMouse();
  Redraw();
  if (!LoadProblem.empty()) ShowMessage(LoadProblem);
}

void Viewer::ShutDown() {
  Trig.Release(dos.heap);
  dos.graph.CloseGraph();
}

void Viewer::RegisterPanel() {
  struct Entry {
    // The label is copied while its _cp text, a temporary of the table's
    // initialiser, is still alive.
    Entry(int16_t x0, int16_t y0, std::string_view text, std::function<void()> handler)
        : x(x0), y(y0), label(text), command(std::move(handler)) {}
    int16_t x, y;
    std::string label;
    std::function<void()> command;
  };
  const Entry panel[] = {
      {10, 0, "save"_cp, [this] { SaveAsLoaded = true; SaveModel(); }},
      {10, 15, "now "_cp, [this] { SaveAsLoaded = false; SaveModel(); }},
      {10, 30, "auto"_cp, [this] { Spin(); }},
      {10, 45, "func"_cp, [this] { FuncSurface(dos, mouse, evaluator, modelSink); }},
      {10, 60, "wire"_cp, [this] { ToggleWire(); }},
      {10, 80, "X+"_cp, [this] { TurnX(+kTurnStep); }},
      {33, 80, "-"_cp, [this] { TurnX(-kTurnStep); }},
      {10, 95, "Y+"_cp, [this] { TurnY(+kTurnStep); }},
      {33, 95, "-"_cp, [this] { TurnY(-kTurnStep); }},
      {10, 110, "Z+"_cp, [this] { TurnZ(+kTurnStep); }},
      {33, 110, "-"_cp, [this] { TurnZ(-kTurnStep); }},
      {10, 125, "home"_cp, [this] { Home(); }},
      {10, 145, "X*"_cp, [this] { ScaleUp(&ViewPoint::x, ScaleX); }},
      {33, 145, "%"_cp, [this] { ScaleDown(&ViewPoint::x, ScaleX); }},
      {10, 160, "Y*"_cp, [this] { ScaleUp(&ViewPoint::y, ScaleY); }},
      {33, 160, "%"_cp, [this] { ScaleDown(&ViewPoint::y, ScaleY); }},
      {10, 175, "Z*"_cp, [this] { ScaleUp(&ViewPoint::z, ScaleZ); }},
      {33, 175, "%"_cp, [this] { ScaleDown(&ViewPoint::z, ScaleZ); }},
      {10, 200, "rotbody"_cp, [this] { RotBody(dos, mouse, buttons, modelSink); }},
  };
  for (const Entry& e : panel) buttons.AddButton(e.x, e.y, e.label, e.command);
}

void Viewer::Redraw() {
  mouse.HideMouse();
  ActivePage = uint8_t(1 - ActivePage);
  dos.graph.SetActivePage(ActivePage);
  dos.graph.ClearDevice();
  Render();
  buttons.DrawButtons();
  mouse.SetMousePage(ActivePage);
  mouse.ShowMouse();
  dos.graph.SetVisualPage(ActivePage);
}

// A generated model with fewer vertices can leave the selection behind it;
// it is dropped rather than pointed past the model.
void Viewer::KeepSelectionInModel() {
  if (SelectedVertex < 0 || SelectedVertex > VertexCount) SelectedVertex = 0;
}

int16_t NextSelection(int16_t selected, int16_t vertexCount) {
  if (vertexCount <= 0) return 0;
  if (selected >= vertexCount) return int16_t(selected + 1 - vertexCount);
  return int16_t(selected + 1);
}

int16_t PreviousSelection(int16_t selected, int16_t vertexCount) {
  if (vertexCount <= 0) return 0;
  if (selected <= 1) return int16_t(selected - 1 + vertexCount);
  return int16_t(selected - 1);
}

bool Viewer::ActOnKey(uint8_t code) {
  switch (code) {
    case '6': View.AngleX = (View.AngleX + kTurnStep) % 360; return true;
    case '4': View.AngleX = (View.AngleX - kTurnStep) % 360; return true;
    case '1': View.AngleY = (View.AngleY + kTurnStep) % 360; return true;
    case '9': View.AngleY = (View.AngleY - kTurnStep) % 360; return true;
    case '2': View.AngleZ = (View.AngleZ + kTurnStep) % 360; return true;
    case '8': View.AngleZ = (View.AngleZ - kTurnStep) % 360; return true;
    case keys::Home.scan:  // and "G"
      View.AngleX = 0;
      View.AngleY = 0;
      View.AngleZ = 0;
      return true;
    case keys::Tab.ascii: SelectedVertex = NextSelection(SelectedVertex, VertexCount); return true;
    case keys::ShiftTab.scan: SelectedVertex = PreviousSelection(SelectedVertex, VertexCount); return true;
    case keys::Esc.ascii: Running = false; return true;
    default: return false;
  }
}

void Viewer::MainLoop() {
  Running = true;
  while (Running) {
    KeepSelectionInModel();
    if (dos.keyboard.KeyPressed()) {
      uint8_t code = dos.keyboard.ReadKey();
      if (code == 0) code = dos.keyboard.ReadKey();
      if (SelectedVertex > 0) NudgeVertex(code);
      if (ActOnKey(code)) Redraw();
      // One key a turn: whatever was typed ahead of it is dropped.
      while (dos.keyboard.KeyPressed()) dos.keyboard.ReadKey();
    }
    PollMouse();
    KeepSelectionInModel();
    if (SelectedVertex != 0) DrawSelectionMarker();
  }
}

void Viewer::PollMouse() {
  buttons.PollButtons();
  if (mouse.ReadMouse() == 0) return;
  const int mx = mouse.MouseX();
  const int my = mouse.MouseY();
  for (int16_t i = 1; i <= VertexCount; ++i) {
    const ViewPoint& v = Vertices[i];
    if (v.sx - kPickReach <= mx && mx <= v.sx + kPickReach && v.sy - kPickReach <= my && my <= v.sy + kPickReach) {
      SelectedVertex = i;
      return;
    }
  }
}

// Drawn on the page in view, in whatever colour the last drawing left set;
// the next Redraw removes it.
void Viewer::DrawSelectionMarker() {
  const ViewPoint& v = Vertices[SelectedVertex];
  Graph& g = dos.graph;
  mouse.HideMouse();
  g.Line(v.sx - kMarkerArm, v.sy, v.sx + kMarkerArm, v.sy);
  g.Line(v.sx, v.sy - kMarkerArm, v.sx, v.sy + kMarkerArm);
  g.Circle(v.sx, v.sy, kMarkerRadius);
  mouse.ShowMouse();
}

}  // namespace grani
