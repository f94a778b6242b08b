// Ring points and band faces of the generated surfaces.
#include "viewer/formula/surface_rings.h"

#include <numbers>

#include <cmath>

#include "toolkit/helpers.h"
#include "viewer/formula/model_sink.h"

namespace grani {

namespace {
// Computes the points of a ring and joins neighbouring rings with four-sided faces. The face
// indices hold only if the caller stored its vertices ring after ring, in the order of j from 1.
constexpr int16_t kBandColour = 1;
constexpr int16_t kBandIndexCount = 5;  // a quadrilateral closed on its first vertex
}  // namespace

RingPoint RingPointAt(int j, int steps, double r) {
  const double theta = j * (2 * std::numbers::pi) / steps;
  return RingPoint{RoundAway(std::cos(theta) * r), RoundAway(std::sin(theta) * r)};
}

bool RingFits(double r, int steps) {
  for (int j = 1; j <= steps; ++j) {
    const RingPoint p = RingPointAt(j, steps, r);
    // Compared while still 32 bits wide, before a caller narrows the values: r = 32768 gives a =
    // 32768 at the last step and fails.
    if (p.a < INT16_MIN || p.a > INT16_MAX || p.b < INT16_MIN || p.b > INT16_MAX) return false;
  }
  return true;
}

void BuildBandFaces(ModelSink& model, int rings, int steps, int8_t cullMark) {
  for (int b = 0; b <= rings - 2; ++b) {
    for (int j = 1; j <= steps; ++j) {
      const int k = steps * b + j;
      // With 15 steps, b = 1 and j = 15, k is 30 and q wraps to 16, so the face runs 30, 16, 31,
      // 45, 30.
      const int q = j < steps ? k + 1 : steps * b + 1;
      Face& face = model.Faces[k];
      face.colour = kBandColour;
      face.count = kBandIndexCount;
      face.index[1] = int16_t(k);
      face.index[2] = int16_t(q);
      face.index[3] = int16_t(q + steps);
      face.index[4] = int16_t(k + steps);
      face.index[5] = int16_t(k);
      model.CullMarks[k] = cullMark;
      model.DrawOrder[k] = int16_t(k);
    }
  }
}

}  // namespace grani
