// What an import is asked for and what it gives, whatever the format: the
// model's tables as the programs write them, the error that refused the
// file, and notes on what was left out or changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/model_file.h"

namespace grani::model_import {

struct ImportOptions {
  // Each coordinate times the scale; without one (and without fit) the
  // coordinates are taken as they are.
  std::optional<double> scale;
  // Scaled so that the largest extent is this many units, centred on the
  // origin (instead of a scale).
  std::optional<double> fit;
  ModelLimits limits = kModelerLimits;
  // A model over the limits is reduced to fit them instead of refused.
  bool simplify = false;
};

struct ImportedModel {
  // "FILE:LINE: what is wrong" (or "FILE: ..."); empty when the model was read.
  std::string error;
  // The error in the few words a program's message box holds.
  std::string shortError;
  // What was left out or not taken as it stood, in the same form as the error.
  std::vector<std::string> notes;
  Model model;
  bool exactFaces = false;  // the faces came from the "# pln" comments of an OBJ
};

}  // namespace grani::model_import
