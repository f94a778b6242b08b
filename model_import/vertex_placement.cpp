// Placing, scaling and rounding imported coordinates.
#include "model_import/vertex_placement.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "toolkit/helpers.h"

namespace grani::model_import {

namespace {

// Turns points read as real numbers into 16-bit model coordinates in two steps. PlacementFor
// derives an offset and a scale from the options and the points' box, and RoundPoints applies
// them, offset first, stopping at the first coordinate out of range. SmallModelNote looks at
// integer vertices and words a hint when their extent stays below kSmallExtent and no scaling was
// asked for.
constexpr int kSmallExtent = 10;

}  // namespace

Placement PlacementFor(const std::vector<Point>& points, const ImportOptions& options) {
  Placement placement;
  if (!options.fit) {
    placement.scale = options.scale.value_or(1.0);
    return placement;
  }
  if (points.empty()) return placement;
  Point low = points.front(), high = points.front();
  for (const Point& p : points)
    for (size_t a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], p[a]);
      high[a] = std::max(high[a], p[a]);
    }
  double extent = 0;
  for (size_t a = 0; a < 3; ++a) {
    // Moves the middle of the box to zero: with x from 10 to 30 as the longest side and a fit of
    // 200, the offset is -20, the extent 20 and the scale 10, so the ends land on -100 and 100.
    placement.offset[a] = -(low[a] + high[a]) / 2;
    extent = std::max(extent, high[a] - low[a]);
  }
  // A single point (or all points equal) is only moved.
  placement.scale = extent > 0 && std::isfinite(extent) ? *options.fit / extent : 1.0;
  return placement;
}

Rounded RoundPoints(const std::vector<Point>& points, const Placement& placement) {
  static constexpr char kAxis[] = {'x', 'y', 'z'};
  Rounded rounded;
  rounded.vertices.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    std::array<int32_t, 3> v{};  // x, y, z
    for (size_t a = 0; a < 3; ++a) {
      const double read = points[i][a];
      const double placed = (read + placement.offset[a]) * placement.scale;
      // Halves round away from zero, so 32767.5 would become 32768.
      if (!std::isfinite(placed) || placed <= -32768.5 || placed >= 32767.5) {
        std::ostringstream what;
        what.precision(10);
        what << kAxis[a] << " = " << read;
        if (placement.offset[a] != 0 || placement.scale != 1.0) what << " placed at " << placed;
        what << " does not fit 16 bits (-32768..32767)";
        // From here vertices holds just the points before the bad one, so a caller must look at
        // badPoint before using them.
        rounded.badPoint = i;
        rounded.why = what.str();
        return rounded;
      }
      v[a] = RoundAway(placed);
    }
    rounded.vertices.push_back({v[0], v[1], v[2]});
  }
  return rounded;
}

std::string SmallModelNote(const std::vector<ModelVertex>& vertices, const ImportOptions& options) {
  // A scale given in the options, even 1, silences the note.
  if (options.fit || options.scale || vertices.empty()) return "";
  int32_t extent = 0;
  for (int32_t ModelVertex::*axis : {&ModelVertex::x, &ModelVertex::y, &ModelVertex::z}) {
    const auto [low, high] = std::minmax_element(vertices.begin(), vertices.end(),
                                                 [axis](const auto& p, const auto& q) { return p.*axis < q.*axis; });
    extent = std::max(extent, (*high).*axis - (*low).*axis);
  }
  if (extent >= kSmallExtent) return "";
  return "the model is " + std::to_string(extent) +
         " units across and shows as a dot; --fit 200 scales it to 200 units (or --scale S)";
}

}  // namespace grani::model_import
