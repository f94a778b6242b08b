// What both generators share: the points of one ring about an axis (radius r,
// S equal steps of angle) and the band faces that join consecutive rings.
#pragma once

#include <cstdint>

namespace grani {

struct ModelSink;

struct RingPoint {
  int32_t a;  // round(cos θ × r)
  int32_t b;  // round(sin θ × r)
};

// Point j (1..steps) of a ring of radius r, at θ = j × 2π / steps: the angle,
// its cosine and sine and their products with r in reals, only the result
// rounded (halves away from zero). A negative r puts the point opposite.
RingPoint RingPointAt(int j, int steps, double r);

// True when every point of the ring fits the 16-bit model coordinates.
bool RingFits(double r, int steps);

// The faces between rings 0..rings-1 of `steps` vertices each (ring b holds
// vertices steps × b + 1 .. steps × b + steps): face k = steps × b + j runs
// k, q, q + steps, k + steps, k (q the next point of the ring, closing it at
// the last step), colour 1, with the cull mark given; DrawOrder[k] = k.
// Writes slots 1 .. steps × (rings - 1); the callers' sizes fit the tables.
void BuildBandFaces(ModelSink& model, int rings, int steps, int8_t cullMark);

}  // namespace grani
