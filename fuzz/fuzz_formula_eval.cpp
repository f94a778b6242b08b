// A formula of any bytes as "func" treats it: the check pass, and for a
// formula that passes it the evaluation at the six sample points, each value
// turned into a ring of 15 points in 16-bit coordinates (or radius 0).
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "viewer/formula/expression/evaluator.h"
#include "viewer/formula/function_surface.h"
#include "viewer/formula/surface_rings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace grani;
  Evaluator evaluator;
  evaluator.SetCurrentExpression(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(evaluator.CurrentExpression().size() <= size_t(Evaluator::kMaxExpression));

  const bool wellFormed = evaluator.CheckCurrentExpression();
  FUZZ_CHECK(wellFormed == evaluator.FirstError().empty());
  // Nothing of one pass survives into the next.
  FUZZ_CHECK(evaluator.CheckCurrentExpression() == wellFormed);
  if (!wellFormed) return 0;

  for (int i = 0; i <= FuncIntervals; ++i) {
    const auto x = int16_t(std::lround(i * (double(FuncSpan) / FuncIntervals) - FuncSpan / 2.0));
    const Evaluation e = evaluator.EvaluateAt(x);
    // A checked formula leaves exactly the one value that EvaluateAt pops.
    FUZZ_CHECK(evaluator.StackDepth() == 0);
    if (e.ok) FUZZ_CHECK(std::isfinite(e.value));
    const double r = FunctionValue(evaluator, x);
    FUZZ_CHECK(r == (e.ok ? e.value : 0.0));
    if (RingFits(r, FuncSteps)) {
      for (int j = 1; j <= FuncSteps; ++j) {
        const RingPoint p = RingPointAt(j, FuncSteps, r);
        FUZZ_CHECK(p.a >= INT16_MIN && p.a <= INT16_MAX && p.b >= INT16_MIN && p.b <= INT16_MAX);
      }
    }
  }
  return 0;
}
