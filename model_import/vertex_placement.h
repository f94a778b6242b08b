// Coordinates as another tool stores them (any real numbers) become the
// model's 16-bit integers: moved and scaled as asked, rounded with halves
// away from zero; a coordinate that does not fit is refused, never wrapped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model_import/import_options.h"

namespace grani::model_import {

using Point = std::array<double, 3>;

struct Placement {
  double scale = 1.0;
  Point offset{};  // added before scaling
};

// The placement the options ask for: --fit centres the points' box on the
// origin and scales its largest side to the fit; else the scale alone.
Placement PlacementFor(const std::vector<Point>& points, const ImportOptions& options);

struct Rounded {
  std::vector<ModelVertex> vertices;
  // The first point that does not fit (refused), and why.
  std::optional<size_t> badPoint;
  std::string why;
};
Rounded RoundPoints(const std::vector<Point>& points, const Placement& placement);

// A note when a model taken as it stands is so small that it shows as a dot
// (its largest extent under 10 units), or the empty text.
std::string SmallModelNote(const std::vector<ModelVertex>& vertices, const ImportOptions& options);

}  // namespace grani::model_import
