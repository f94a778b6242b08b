// Viewer: the state of one run of the model viewer and its operations. The
// surface generators (viewer/formula/) write a new model through modelSink:
// the tables and Redraw, nothing else of the viewer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/model_file.h"
#include "toolkit/mouse_state.h"
#include "toolkit/push_buttons.h"
#include "toolkit/table.h"
#include "viewer/formula/expression/evaluator.h"
#include "viewer/formula/model_sink.h"
#include "viewer/view/view_point.h"
#include "viewer/view/view_trig.h"

namespace grani {

class Dos;

class Viewer {
 public:
  static constexpr int kMaxVertices = kViewerMaxVertices;
  static constexpr int kMaxFaces = kViewerMaxFaces;
  static constexpr int kMaxIndices = 6;

  explicit Viewer(Dos& dos);
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // The whole program: start-up, the main loop until Esc, shutdown.
  void Run();

  // --- Start-up and the control panel ------------------------------------
  // Tables, graphics, the start-up texts, the model, the panel, the first
  // picture. Ends the run with exit code 1 when the tables do not fit.
  void StartUp();
  // Gives back the tables and closes graphics.
  void ShutDown();
  // Draws the whole picture on the hidden page and shows it.
  void Redraw();
  // Runs until Esc.
  void MainLoop();
  // One turn of mouse handling: the panel buttons, then vertex picking.
  void PollMouse();
  // Acts on one key code of the key table; true when the key is handled (the
  // main loop then redraws).
  bool ActOnKey(uint8_t code);

  // --- Rendering -----------------------------------------------------------
  // Transforms every vertex, orders the faces far to near and draws them on
  // the active page.
  void Render();

  // --- Transform commands ----------------------------------------------------
  void TurnX(int32_t step);
  void TurnY(int32_t step);
  void TurnZ(int32_t step);
  void Home();
  void ToggleWire();
  // "auto": random turning segments until a key is waiting (not read here).
  void Spin();
  // Enlarge / shrink one coordinate of every vertex, with its axis state.
  void ScaleUp(int16_t ViewPoint::*coordinate, double& state);
  void ScaleDown(int16_t ViewPoint::*coordinate, double& state);
  // Moves the selected vertex 3 pixels for an arrow key (and re-derives its
  // model coordinates from its screen position for any other key).
  void NudgeVertex(uint8_t code);

  // --- Model load and save ---------------------------------------------------
  // Fills the model from the named file; a file the tables cannot take is
  // refused whole (empty model) and its problem kept for the screen.
  void LoadModel(std::string_view cp866Name);
  // Asks for a new file name and writes the model ("save": as loaded, "now ":
  // as turned, by SaveAsLoaded).
  void SaveModel();
  // A name under which no file exists, or the cancel mark "esc".
  std::string AskSaveName();
  // The 12-character name field at (x, y): the cancel mark "esc" for the Esc
  // key, else the typed characters followed by one character of code 0.
  std::string ReadNameField(int x, int y);
  void DrawPromptBox();

  // --- Model state -----------------------------------------------------------
  Dos& dos;
  MouseState mouse;
  PushButtons buttons;

  int16_t VertexCount = 0;
  int16_t FaceCount = 0;
  Table1<ViewPoint, kMaxVertices> Vertices;
  Table1<Face, kMaxFaces> Faces;
  Table1<int8_t, kMaxFaces> CullMarks;
  Table1<double, kMaxFaces> FaceDepth;
  Table1<int16_t, kMaxFaces> DrawOrder;
  int16_t SelectedVertex = 0;  // 0: none; kept within 0..VertexCount
  bool WireMode = true;
  uint8_t ActivePage = 0;
  bool SaveAsLoaded = false;
  double ScaleX = 1.0;
  double ScaleY = 1.0;
  double ScaleZ = 1.0;
  bool Running = false;

  // The point module: centre, eye and the angles AngleX, AngleY, AngleZ.
  ViewParameters View;
  ViewTrig Trig;

  // The expression evaluator of the "func" command; constructing it builds
  // its operator and function tables.
  Evaluator evaluator;

  // What was wrong with the start-up model file when it was refused; shown
  // on the first picture.
  std::string LoadProblem;

  // The tables and Redraw, for the generators of "func" and "rotbody".
  ModelSink modelSink{VertexCount, FaceCount, Vertices, Faces, CullMarks, DrawOrder, [this] { Redraw(); },
                      [this] {
                        View.AngleX = 0;
                        View.AngleY = 0;
                        View.AngleZ = 0;
                        Redraw();
                      }};

 private:
  void RegisterPanel();
  void KeepSelectionInModel();
  void DrawSelectionMarker();
  // A one-line message in a box at the prompt's place, left on the visible
  // page until the next Redraw; the drawing colour is kept.
  void ShowMessage(std::string_view cp866Text);
  int PromptX0() const;
  int PromptY0() const;
};

// 1.04 raised to the real power e.
double ScaleFactor(double e);
// The selection after Tab / Shift+Tab: one on, wrapping after VertexCount, and
// one back, wrapping before 1; an empty model selects nothing.
int16_t NextSelection(int16_t selected, int16_t vertexCount);
int16_t PreviousSelection(int16_t selected, int16_t vertexCount);

}  // namespace grani
