// Sine and cosine tables and the plane rotation.
#include "viewer/view/view_trig.h"

#include <cmath>
#include <numbers>

#include "platform/heap.h"
#include "toolkit/helpers.h"

namespace grani {

// Charges the heap for two tables and fills them by whole degree; built_ stops a second Build
// charging twice and Release returning what is not held.
bool ViewTrig::Build(Heap& heap) {
  if (built_) return true;
  if (!heap.Obtain(kTableBytes)) return false;
  if (!heap.Obtain(kTableBytes)) {
    heap.Release(kTableBytes);
    return false;
  }
  // Negative degrees need entries of their own because angle % 360 keeps the sign: -450 reads
  // entry -90.
  for (long a = Table::kLow; a <= Table::kHigh; ++a) {
    const double radians = double(a) * std::numbers::pi / 180.0;
    sin_[a] = std::sin(radians);
    cos_[a] = std::cos(radians);
  }
  built_ = true;
  return true;
}

void ViewTrig::Release(Heap& heap) {
  if (!built_) return;
  heap.Release(kTableBytes);
  heap.Release(kTableBytes);
  built_ = false;
}

}  // namespace grani
