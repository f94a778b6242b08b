// "func": the graph r = f(x) of a typed formula, sampled at six values of x
// from -100 to 100 and turned about the x axis into six rings of 15 points.
#pragma once

#include <cstdint>

namespace grani {

class Dos;
class Evaluator;
class MouseState;
struct ModelSink;

inline constexpr int FuncSpan = 200;      // width of the sampled x range, centred on 0
inline constexpr int FuncIntervals = 5;   // equal intervals: FuncIntervals + 1 rings
inline constexpr int FuncSteps = 15;      // points per ring

// The evaluator's value of its current (checked) formula at x; 0 when the
// evaluation fails.
double FunctionValue(Evaluator& evaluator, int16_t x);

// Writes the surface of the checked current formula as the model:
// 90 vertices, 75 faces with cull mark -1. A ring whose sample fails, or whose
// points would not fit the 16-bit coordinates, gets radius 0.
void BuildFunctionSurface(Evaluator& evaluator, ModelSink& model);

// The "func" command: asks for the formula; one that fails the check shows
// " f...k !" at the current drawing position and changes nothing else.
// Otherwise builds the surface, sets the angles to 0 and redraws.
void FuncSurface(Dos& dos, MouseState& mouse, Evaluator& evaluator, ModelSink& model);

}  // namespace grani
