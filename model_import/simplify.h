// A model over the tables reduced to fit them with meshoptimizer's
// simplifier: its faces as triangles, each colour's triangles reduced on
// their own with their borders kept (so colours stay where they were and the
// surface stays closed), to the fewest error at which the model fits.
#pragma once

#include <string>

#include "toolkit/model_file.h"

namespace grani::model_import {

struct Simplified {
  bool fits = false;    // false: no reduction brought the model within the limits
  Model model;          // the reduced model when it fits
  double error = 0;     // the simplifier's error reached, a share of the model's size
  bool bordersMoved = false;  // the borders could not all be kept
};

// The model as it is when it already fits; else reduced. Faces of fewer than
// three corners have no triangles and are left out.
Simplified SimplifyToFit(const Model& model, const ModelLimits& limits);

}  // namespace grani::model_import
