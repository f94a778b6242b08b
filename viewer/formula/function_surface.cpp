// The function surface of "func".
#include "viewer/formula/function_surface.h"

#include "platform/cp866.h"
#include "platform/dos.h"
#include "toolkit/helpers.h"
#include "viewer/formula/expression/evaluator.h"
#include "viewer/formula/expression_prompt.h"
#include "viewer/formula/surface_rings.h"
#include "toolkit/mouse_state.h"
#include "viewer/formula/model_sink.h"

namespace grani {

namespace {
constexpr auto kCheckFailed = " f...k !"_cp;
constexpr int8_t kAlwaysDrawn = -1;
}  // namespace

double FunctionValue(Evaluator& evaluator, int16_t x) {
  const Evaluation result = evaluator.EvaluateAt(x);
  return result.ok ? result.value : 0;
}

void BuildFunctionSurface(Evaluator& evaluator, ModelSink& model) {
  model.VertexCount = (FuncIntervals + 1) * FuncSteps;
  model.FaceCount = FuncIntervals * FuncSteps;
  for (int i = 0; i <= FuncIntervals; ++i) {
    const int16_t xi = int16_t(RoundAway(i * (double(FuncSpan) / FuncIntervals) - FuncSpan / 2.0));
    double r = FunctionValue(evaluator, xi);
    // A ring too large for the model's coordinates counts as a failed sample.
    if (!RingFits(r, FuncSteps)) r = 0;
    for (int j = 1; j <= FuncSteps; ++j) {
      const RingPoint p = RingPointAt(j, FuncSteps, r);
      model.Vertices[FuncSteps * i + j].Init(xi, int16_t(p.a), int16_t(p.b));
    }
  }
  BuildBandFaces(model, FuncIntervals + 1, FuncSteps, kAlwaysDrawn);
}

void FuncSurface(Dos& dos, MouseState& mouse, Evaluator& evaluator, ModelSink& model) {
  AskExpression(dos, mouse, evaluator, model.Redraw);
  if (!evaluator.CheckCurrentExpression()) {
    // At the current position in the prompt's colour: after a redraw the top
    // left corner, and each further failure 64 pixels on.
    mouse.HideMouse();
    dos.graph.OutText(kCheckFailed);
    mouse.ShowMouse();
    return;
  }
  BuildFunctionSurface(evaluator, model);
  model.ShowFromTheStart();
}

}  // namespace grani
